// For effects a test makes directly rather than through the library: a host callback
// whose answers the test sets, and an editor that records what the effect tells it.
#pragma once

#include <vector>

#include "frame/centre_zero_meter.h"
#include "vst/audioeffect.h"

struct TestHostAnswers {
    VstIntPtr outputLatency = 0;
    VstIntPtr blockSize = 512;
};
extern TestHostAnswers testHostAnswers;

VstIntPtr VSTCALLBACK testHostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*,
                                       float);

// Sets what the host will answer and gives its callback, for an effect about to be made.
audioMasterCallback hostAnswering(VstIntPtr outputLatency, VstIntPtr blockSize);

// Records what the effect tells its editor.
class RecordingEditor : public AEffEditor {
  public:
    // Takes the place of the effect's own editor, which goes; the effect owns this one.
    static RecordingEditor* replacing(AudioEffect& effect) {
        delete effect.getEditor();
        return new RecordingEditor(&effect);
    }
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
