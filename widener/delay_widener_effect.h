// What the enhancer and the M-S plug-in share as effects. Both begin their parameters with
// width, baseFreq, emphasis, process and phase: width gives the gain of the delayed part,
// baseFreq the base frequency whose period is the delay. Both measure a mid/side meter
// into a ring, and both show the host and the editor the derived numbers.
#pragma once

#include <cmath>

#include "dsp/delay_positions.h"
#include "frame/centre_zero_meter.h"
#include "frame/effect_frame.h"
#include "widener/widening_coefficients.h"

// The editor's one meter, as processing numbers it (EditorMeters).
constexpr int kWidenerMidSideMeter = 0;

template <class Program>
class DelayWidenerEffect : public EffectFrame<Program> {
  public:
    static constexpr VstInt32 kWidthIndex = 0;
    static constexpr VstInt32 kBaseFreqIndex = 1;

    using EffectFrame<Program>::EffectFrame;

    // The meter takes up again from the centre at its usual fall.
    void resume() override { centreEditorMeter(0.5f); }

    // The host sees the gain of the delayed part in percent, the base frequency in Hz and
    // every other parameter as stored.
    void getParameterDisplay(VstInt32 index, char* text) override {
        if (!this->isParameter(index)) return;
        const float shown =
            index == kWidthIndex ? static_cast<float>(widthFactor * 100.0) : displayValue(index);
        AudioEffect::float2string(shown, text);
    }

    // What the editor's displays show: the gain of the delayed part, the base frequency in
    // Hz, the other parameters as stored; 0 for any other index.
    float displayValue(VstInt32 index) const {
        if (index == kWidthIndex) return widthFactor;
        if (index == kBaseFreqIndex) return baseFrequency;
        return this->isParameter(index) ? this->parameterValue[index].load() : 0.0f;
    }

    // The meter ring, read by the editor's meter.
    const IndicatorHistory& midSide() const { return midSideHistory; }

    // The delay as it stands, for diagnostics and tests.
    struct DelayState {
        VstInt32 sampleRate, length, mask, write, read;
    };
    DelayState delayState() const {
        const DelayPositions::Pair positions = delayPositions.get();
        return {delaySampleRate, delayLength, delayMask, positions.write, positions.read};
    }

  protected:
    void deriveWorkingValues(VstInt32 index, float value) override {
        if (index == kWidthIndex) {
            widthFactor = widthFactorOf(value);
        } else if (index == kBaseFreqIndex) {
            baseFrequency = baseFrequencyOf(value);
            restartDelay();
        }
    }

    // Read at 0, write one period ahead. The lines keep their content, so the delayed part
    // continues from whatever older samples lie at the new distance.
    void restartDelay() {
        delayPositions.set({delayDistanceOf(delaySampleRate, baseFrequency, delayMask), 0});
    }

    // A new line length; positions kept from another length are reduced to the new one.
    void useDelayLength(VstInt32 length) {
        delayLength = length;
        delayMask = length - 1;
        const DelayPositions::Pair positions = delayPositions.get();
        delayPositions.set({positions.write & delayMask, positions.read & delayMask});
    }

    void clearMeter() {
        midSideHistory.clear();
        sumLevel = differenceLevel = 0.0f;
    }

    // An open editor's meter to the centre, falling by decreaseStep per redraw from now
    // on (a suspend lets it drop there at once).
    void centreEditorMeter(float decreaseStep) {
        this->feedEditorMeters([decreaseStep](EditorMeters& meters) {
            meters.setMeterDecreaseStep(kWidenerMidSideMeter, decreaseStep);
            meters.setMeterValue(kWidenerMidSideMeter, 0.5f);
        });
    }

    // One block's indicator into the ring; an open editor's meter gets the value measured
    // latencyBlocks ago, as the host now plays that block.
    void recordIndicator(float indicator) {
        midSideHistory.store(indicator);
        this->feedEditorMeters([this](EditorMeters& meters) {
            meters.setMeterValue(kWidenerMidSideMeter, midSideHistory.delayedMeterValue());
        });
        midSideHistory.advance();
    }

    Relaxed<float> widthFactor{0.0f};
    Relaxed<float> baseFrequency{20.0f};
    Relaxed<VstInt32> delaySampleRate{44100};
    Relaxed<VstInt32> delayLength{0};
    Relaxed<VstInt32> delayMask{0};
    DelayPositions delayPositions;
    float lastDelayed = 0.0f;  // the pre-emphasis memory

    IndicatorHistory midSideHistory;
    float sumLevel = 0.0f;
    float differenceLevel = 0.0f;
};
