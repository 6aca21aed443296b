// The enhancer: widens the stereo image by adding a part of the signal, delayed by one
// period of the base frequency, to the left channel and subtracting it from the right, in
// one of three modes; measures the mid/side balance of its output for the editor's meter.
#pragma once

#include "dsp/delay_line.h"
#include "dsp/stereo_block.h"
#include "enhancer/spatiora_description.h"
#include "widener/delay_widener_effect.h"

class SpatioraEffect : public DelayWidenerEffect<SpatioraProgram> {
  public:
    explicit SpatioraEffect(audioMasterCallback audioMaster);

    // Hides the frame's test: an effect without its delay lines is not handed out either.
    bool usable() const;

    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void suspend() override;

  private:
    void run(float** inputs, float** outputs, VstInt32 frames, bool accumulate);
    // The loop of a mode through the delay line; positions and memory kept for the next.
    template <class Loop>
    void throughDelay(Loop loop);
    void measure(const MagnitudeSums& sums, VstInt32 frames);

    DelayLine delayLeft;   // every mode
    DelayLine delayRight;  // mode 0 only
};
