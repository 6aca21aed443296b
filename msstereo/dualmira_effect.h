// The M-S plug-in: makes a stereo image from the mono sum of its input, the mono sum plus
// and minus a delayed, pre-emphasised copy of itself; measures the mono level against the
// level of that difference for the editor's meter.
#pragma once

#include "dsp/delay_line.h"
#include "msstereo/dualmira_description.h"
#include "widener/delay_widener_effect.h"

class DualmiraEffect : public DelayWidenerEffect<DualmiraProgram> {
  public:
    explicit DualmiraEffect(audioMasterCallback audioMaster);

    // Hides the frame's test: an effect without its delay line is not handed out either.
    bool usable() const;

    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    // Takes up the host's current sample rate and latency.
    void suspend() override;
    // Takes up a sample rate announced since the last suspend.
    void resume() override;

    VstInt32 delayLineCapacity() const { return delayLine.capacity(); }

  private:
    void run(float** inputs, float** outputs, VstInt32 frames, bool accumulate);
    void measure(float sum, float difference, VstInt32 frames);
    void followSampleRate();

    DelayLine delayLine;
};
