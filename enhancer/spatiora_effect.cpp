#include "enhancer/spatiora_effect.h"

#include "enhancer/spatiora_kernel.h"

static_assert(kWidth == SpatioraEffect::kWidthIndex && kBaseFreq == SpatioraEffect::kBaseFreqIndex,
              "the shared delay-widener parameters come first");

namespace {

// The mid/side ratio counts once both levels are above 0.001.
const IndicatorThresholds midSideThresholds = {0.001, 0.001, 0.00001, 0.0000001};

// Gain of the delayed part per mode, as a factor of widthFactor.
const double modeGain[kNumModes] = {0.75, 0.32, 1.6};

// 4096 samples at 44100 Hz: room for one period of 20 Hz (2205 samples).
constexpr VstInt32 kDelayBlockAt22050 = 2048;

}  // namespace

SpatioraEffect::SpatioraEffect(audioMasterCallback audioMaster)
    : DelayWidenerEffect(audioMaster, kNumPrograms, spatioraDescription) {
    canProcessReplacing();
    canMono();
    hasVu();
    // The rate at construction (hosts announce theirs later) fixes the delay for good.
    delaySampleRate = wholeSampleRate(getSampleRate());
    updateLatencyBlocks();
    midSideHistory.restart(latencyBlocks);
    createPrograms();
    const VstInt32 length = delayLengthOf(delaySampleRate, kDelayBlockAt22050);
    if (delayLeft.reserve(length) && delayRight.reserve(length)) useDelayLength(length);
    writeFactoryPrograms(programs, spatioraFactoryPrograms);
    startUp();
}

bool SpatioraEffect::usable() const {
    return DelayWidenerEffect::usable() && delayLeft.capacity() > 0 && delayRight.capacity() > 0;
}

void SpatioraEffect::suspend() {
    centreEditorMeter(1.0f);
    clearMeter();
    delayLeft.clear();
    delayRight.clear();
    lastDelayed = 0.0f;
}

void SpatioraEffect::process(float** inputs, float** outputs, VstInt32 sampleFrames) {
    run(inputs, outputs, sampleFrames, true);
}

void SpatioraEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    run(inputs, outputs, sampleFrames, false);
}

template <class Loop>
void SpatioraEffect::throughDelay(Loop loop) {
    DelayCursor cursor(delayPositions, delayMask);
    DelayBlock delay{delayLeft.samples(), delayRight.samples(), cursor.write, cursor.read,
                     delayMask,           lastDelayed};
    loop(delay);
    cursor.write = delay.write;
    cursor.read = delay.read;
    cursor.finish();
    lastDelayed = delay.lastDelayed;
}

void SpatioraEffect::run(float** inputs, float** outputs, VstInt32 frames, bool accumulate) {
    // A block without frames plays nothing and is not measured (its means would be 0/0).
    if (frames <= 0) return;
    const StereoBlock block{inputs[0], inputs[1], outputs[0], outputs[1]};
    MagnitudeSums sums;
    if (!(parameterValue[kProcess] >= 0.5f)) {
        // The input unchanged, measured; the delay and its memory are left as they are.
        spatioraBypass(block, frames, accumulate, sums);
        measure(sums, frames);
        return;
    }
    const bool inverted = parameterValue[kPhase] >= 0.5f;
    const int mode = spatioraMode(parameterValue[kMode]);
    const float w = static_cast<float>(widthFactor * modeGain[mode]);
    const double e = parameterValue[kEmphasis];
    const double sign = inverted ? -1.0 : 1.0;
    switch (mode) {
        case 0: {
            // The side signal with gain k, and the delayed side signal added in a mid/side
            // matrix; the sign of the delayed part is taken into the line.
            const float k = static_cast<float>(e * 3.0 + 1.0);
            throughDelay([&](DelayBlock& delay) {
                spatioraWidenedMidSide(block, frames, accumulate, delay, k, w, inverted, sums);
            });
            break;
        }
        case 1:  // the delayed mono sum, pre-emphasised
            throughDelay([&](DelayBlock& delay) {
                spatioraDelayedMono(block, frames, accumulate, delay, e, sign, w, sums);
            });
            break;
        default:  // the delayed side signal, pre-emphasised
            throughDelay([&](DelayBlock& delay) {
                spatioraDelayedSide(block, frames, accumulate, delay, e, sign, w, sums);
            });
            break;
    }
    measure(sums, frames);
}

void SpatioraEffect::measure(const MagnitudeSums& sums, VstInt32 frames) {
    smoothLevel(sumLevel, static_cast<float>(sums.sum), frames);
    smoothLevel(differenceLevel, static_cast<float>(sums.difference), frames);
    recordIndicator(centreZeroIndicator(sumLevel, differenceLevel, midSideThresholds));
}
