// An M-S plug-in instance made directly, with a host callback whose answers a test sets.
#pragma once

#include <vector>

#include "msstereo/dualmira_effect_with_editor.h"

struct TestHostAnswers {
    VstIntPtr outputLatency = 0;
    VstIntPtr blockSize = 512;
};
extern TestHostAnswers testHostAnswers;

VstIntPtr VSTCALLBACK testHostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*,
                                       float);

// Records what the effect tells its editor.
class RecordingEditor : public AEffEditor {
  public:
    explicit RecordingEditor(AudioEffect* effect) : AEffEditor(effect) {}
    void setParameter(VstInt32 index, float value) override {
        indices.push_back(index);
        values.push_back(value);
    }
    void postUpdate() override { ++postUpdates; }

    std::vector<VstInt32> indices;
    std::vector<float> values;
    int postUpdates = 0;
};

// The indicator of the block measured last.
inline float latestIndicator(const IndicatorHistory& history) {
    return history.history[(history.writeIndex - 1) & IndicatorHistory::kMask];
}
