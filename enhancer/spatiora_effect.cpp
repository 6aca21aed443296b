#include "enhancer/spatiora_effect.h"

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
    clearMeter();
    delayLeft.clear();
    delayRight.clear();
    lastDelayed = 0.0f;
}

void SpatioraEffect::process(float** inputs, float** outputs, VstInt32 sampleFrames) {
    run<true>(inputs, outputs, sampleFrames);
}

void SpatioraEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    run<false>(inputs, outputs, sampleFrames);
}

void SpatioraEffect::Sums::add(float left, float right) {
    const float t = static_cast<float>(static_cast<double>(left) + right);
    const float u = static_cast<float>(static_cast<double>(left) - right);
    sum = addMagnitude(sum, t);
    difference = addMagnitude(difference, u);
}

template <bool accumulate>
void SpatioraEffect::run(float** inputs, float** outputs, VstInt32 frames) {
    // A block without frames plays nothing and is not measured (its means would be 0/0).
    if (frames <= 0) return;
    const Block<accumulate> block{inputs[0], inputs[1], outputs[0], outputs[1]};
    Sums sums;
    if (!(parameterValue[kProcess] >= 0.5f)) {
        bypass(block, frames, sums);
    } else {
        switch (spatioraMode(parameterValue[kMode])) {
            case 0:
                widenedMidSide(block, frames, sums);
                break;
            case 1:
                delayedMono(block, frames, sums);
                break;
            default:
                delayedSide(block, frames, sums);
                break;
        }
    }
    measure(sums, frames);
}

// The input unchanged, measured; the delay and its memory are left as they are.
template <bool accumulate>
void SpatioraEffect::bypass(const Block<accumulate>& block, VstInt32 frames, Sums& sums) {
    for (VstInt32 i = 0; i < frames; ++i) {
        const float left = block.inLeft[i];
        const float right = block.inRight[i];
        block.emit(i, left, right);
        sums.add(left, right);
    }
}

// Mode 0: the side signal with gain k, and the delayed side signal added in a mid/side
// matrix; the sign of the delayed part is taken into the line.
template <bool accumulate>
void SpatioraEffect::widenedMidSide(const Block<accumulate>& block, VstInt32 frames, Sums& sums) {
    const bool inverted = parameterValue[kPhase] >= 0.5f;
    const float k = static_cast<float>(static_cast<double>(parameterValue[kEmphasis]) * 3.0 + 1.0);
    const float w = static_cast<float>(widthFactor * modeGain[0]);
    float* lineLeft = delayLeft.samples();
    float* lineRight = delayRight.samples();
    DelayCursor cursor(delayPositions, delayMask);
    for (VstInt32 i = 0; i < frames; ++i) {
        const double left = block.inLeft[i];
        const double right = block.inRight[i];
        const float mid = static_cast<float>(left + right);
        const float side = static_cast<float>((left - right) * k);
        const float a = static_cast<float>(static_cast<double>(mid) + side);
        const float b = static_cast<float>(static_cast<double>(mid) - side);
        lineLeft[cursor.write] = inverted ? -a : a;
        lineRight[cursor.write] = inverted ? -b : b;
        const double dl = lineLeft[cursor.read];
        const double dr = lineRight[cursor.read];
        const float outL = static_cast<float>(((dl - dr) * w + a) * 0.5);
        const float outR = static_cast<float>(((dr - dl) * w + b) * 0.5);
        block.emit(i, outL, outR);
        sums.add(outL, outR);
        cursor.next();
    }
    cursor.finish();
}

// Mode 1: the delayed mono sum through the pre-emphasis x[n] - e x[n-1], added to the left
// and subtracted from the right.
template <bool accumulate>
void SpatioraEffect::delayedMono(const Block<accumulate>& block, VstInt32 frames, Sums& sums) {
    const double sign = parameterValue[kPhase] >= 0.5f ? -1.0 : 1.0;
    const double e = parameterValue[kEmphasis];
    const float w = static_cast<float>(widthFactor * modeGain[1]);
    float* line = delayLeft.samples();
    DelayCursor cursor(delayPositions, delayMask);
    for (VstInt32 i = 0; i < frames; ++i) {
        const double left = block.inLeft[i];
        const double right = block.inRight[i];
        line[cursor.write] = static_cast<float>(left + right);
        const float x = line[cursor.read];
        const float d = static_cast<float>((x - lastDelayed * e) * sign);
        lastDelayed = x;
        const float outL = static_cast<float>(static_cast<double>(d) * w + left);
        const float outR = static_cast<float>(right - static_cast<double>(d) * w);
        block.emit(i, outL, outR);
        sums.add(outL, outR);
        cursor.next();
    }
    cursor.finish();
}

// Mode 2: the delayed side signal through the pre-emphasis, added to the left and
// subtracted from the right.
template <bool accumulate>
void SpatioraEffect::delayedSide(const Block<accumulate>& block, VstInt32 frames, Sums& sums) {
    const double sign = parameterValue[kPhase] >= 0.5f ? -1.0 : 1.0;
    const double e = parameterValue[kEmphasis];
    const float w = static_cast<float>(widthFactor * modeGain[2]);
    float* line = delayLeft.samples();
    DelayCursor cursor(delayPositions, delayMask);
    for (VstInt32 i = 0; i < frames; ++i) {
        const double left = block.inLeft[i];
        const double right = block.inRight[i];
        const float mid = static_cast<float>((left + right) * 0.5);
        const float side = static_cast<float>((left - right) * 0.5);
        line[cursor.write] = side;
        const float x = line[cursor.read];
        const float d = static_cast<float>((x - lastDelayed * e) * sign);
        lastDelayed = x;
        const double dw = static_cast<double>(d) * w;
        const float outL = static_cast<float>(dw + mid + side);
        const float outR = static_cast<float>(mid - dw - side);
        block.emit(i, outL, outR);
        sums.add(outL, outR);
        cursor.next();
    }
    cursor.finish();
}

void SpatioraEffect::measure(const Sums& sums, VstInt32 frames) {
    smoothLevel(sumLevel, sums.sum, frames);
    smoothLevel(differenceLevel, sums.difference, frames);
    recordIndicator(centreZeroIndicator(sumLevel, differenceLevel, midSideThresholds));
}
