// The controller: a memoryless mid/side matrix with width, gain, balance, stability and
// centre position, bypass, channel swap and input inversion, and two centre-zero meters
// of its output (mid against side, left against right).
#pragma once

#include "controller/balvetta_description.h"
#include "frame/centre_zero_meter.h"
#include "frame/effect_frame.h"

// The editor's meters that processing feeds (EditorMeters numbers).
enum BalvettaMeter { kMidSideMeter, kLeftRightMeter };

class BalvettaEffect : public EffectFrame<BalvettaProgram> {
  public:
    explicit BalvettaEffect(audioMasterCallback audioMaster);

    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void setProgram(VstInt32 index) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void suspend() override;
    void resume() override;

    // What the editor's width and gain displays show.
    float getWidthFactor() const { return widthFactor; }
    float getGainFactor() const { return gainFactor; }

    // The meter rings, whose delayed values processing hands to the editor's meters.
    const IndicatorHistory& midSide() const { return midSideHistory; }
    const IndicatorHistory& leftRight() const { return leftRightHistory; }

  protected:
    void deriveWorkingValues(VstInt32 index, float value) override;

  private:
    template <bool accumulate>
    void run(float** inputs, float** outputs, VstInt32 frames);
    void measure(float sum, float difference, float left, float right, VstInt32 frames);

    Relaxed<float> widthFactor, gainFactor;
    Relaxed<float> balanceLeft, balanceRight;
    Relaxed<float> stabilityLeft, stabilityRight;
    Relaxed<float> centerLeft, centerRight;

    IndicatorHistory midSideHistory;
    IndicatorHistory leftRightHistory;
    float sumLevel = 0.0f;
    float differenceLevel = 0.0f;
    float leftLevel = 0.0f;
    float rightLevel = 0.0f;
};
