// The enhancer: widens the stereo image by adding a part of the signal, delayed by one
// period of the base frequency, to the left channel and subtracting it from the right, in
// one of three modes; measures the mid/side balance of its output for the editor's meter.
#pragma once

#include "enhancer/spatiora_parameters.h"
#include "frame/delay_line.h"
#include "frame/delay_widener_effect.h"

class SpatioraEffect : public DelayWidenerEffect<SpatioraProgram> {
  public:
    explicit SpatioraEffect(audioMasterCallback audioMaster);

    // Hides the frame's test: an effect without its delay lines is not handed out either.
    bool usable() const;

    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void suspend() override;

  private:
    template <bool accumulate>
    void run(float** inputs, float** outputs, VstInt32 frames);
    struct Sums {
        float sum = 0.0f;
        float difference = 0.0f;
        void add(float left, float right);
    };
    template <bool accumulate>
    void bypass(const Block<accumulate>& block, VstInt32 frames, Sums& sums);
    template <bool accumulate>
    void widenedMidSide(const Block<accumulate>& block, VstInt32 frames, Sums& sums);
    template <bool accumulate>
    void delayedMono(const Block<accumulate>& block, VstInt32 frames, Sums& sums);
    template <bool accumulate>
    void delayedSide(const Block<accumulate>& block, VstInt32 frames, Sums& sums);
    void measure(const Sums& sums, VstInt32 frames);

    DelayLine delayLeft;   // every mode
    DelayLine delayRight;  // mode 0 only
};
