// For effects a test makes directly rather than through the library: a host callback
// whose answers the test sets, and an editor that records what the effect tells it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frame/centre_zero_meter.h"
#include "tests/support/test_host.h"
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

// A signal as a function of the frame number.
using Signal = float (*)(int);

// An effect made directly, with blocks of a signal run through it as a host's audio thread
// runs them.
template <class Effect>
class DirectEffectTest : public testing::Test {
  protected:
    void SetUp() override { testHostAnswers = TestHostAnswers(); }

    // Runs blocks of the given left and right signal.
    void run(int blocks, Signal left, Signal right, int frames = 256) {
        for (int b = 0; b < blocks; ++b) {
            StereoBuffer in(frames), out(frames);
            for (int i = 0; i < frames; ++i) {
                in.left[i] = left(frame + i);
                in.right[i] = right(frame + i);
            }
            frame += frames;
            effect->processReplacing(in.channels(), out.channels(), frames);
        }
    }

    // Runs blocks of the signals through the effect and a model of it side by side; after
    // each block the effect's latest mid/side indicator is the model's. The block sums run in
    // parallel lanes: within 1e-6 of the model's running sums.
    template <class Model>
    void expectTheModelsIndicator(Model& model, Signal left, Signal right, int blocks, int frames) {
        for (int b = 0; b < blocks; ++b) {
            StereoBuffer in(frames), out(frames), expected(frames);
            for (int i = 0; i < frames; ++i) {
                in.left[i] = left(frame + i);
                in.right[i] = right(frame + i);
            }
            frame += frames;
            effect->processReplacing(in.channels(), out.channels(), frames);
            model.run(in.left.data(), in.right.data(), expected.left.data(), expected.right.data(),
                      frames);
            ASSERT_NEAR(latestIndicator(effect->midSide()), model.indicator(), 1e-6)
                << "frame " << frame;
        }
    }

    std::unique_ptr<Effect> effect = std::make_unique<Effect>(testHostCallback);
    int frame = 0;
};
