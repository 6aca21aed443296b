/*
 * Turns parameters into matrix factors, plays blocks through the matrix or the bypass, and
 * measures the output for two meters. deriveWorkingValues reduces a parameter to its factors,
 * which run gathers into one BalvettaMatrix per block. Either kernel also returns four sums of
 * output magnitudes; measure smooths them into levels and passes them through two histories to the
 * editor. suspend clears that measuring state.
 */
#include "controller/balvetta_effect.h"

#include <cmath>

#include "controller/balvetta_kernel.h"

namespace {

// Mid against side: the side level may be far smaller than the mid level before it counts.
const IndicatorThresholds midSideThresholds = {0.00001, 0.0000001, 0.00001, 0.0000001};
// Left and right are equals, so one limit serves both directions.
const IndicatorThresholds leftRightThresholds = {0.00001, 0.00001, 0.00001, 0.00001};

}  // namespace

BalvettaEffect::BalvettaEffect(audioMasterCallback audioMaster)
    : EffectFrame(audioMaster, kNumPrograms, balvettaDescription) {
    canProcessReplacing();
    hasVu();
    updateLatencyBlocks();
    createPrograms();
    // Called from this body because virtual calls made in EffectFrame's own constructor could not
    // yet reach the overrides of this class.
    startUp();
}

// At 0.5 each continuous parameter is neutral: width gives 0.5, the plain (a - b) / 2 of a side
// signal, and the others give 1.
void BalvettaEffect::deriveWorkingValues(VstInt32 index, float a) {
    const double value = a;
    switch (index) {
        case kWidth:
            // Twice the square of value: 0 removes the side signal, 1 gives 2, four times the
            // neutral factor.
            widthFactor = static_cast<float>((2.0 * value) * (2.0 * value) * 0.5);
            break;
        case kGain:
            // Spans -12 to +12 dB, matching getParameterDisplay: 1.0 gives 10^0.6, about 3.98.
            gainFactor = static_cast<float>(std::pow(10.0, (value - 0.5) * 1.2));
            break;
        case kBalance:
            // The two factors add up to 2: 0.75 gives 1.5 left and 0.5 right.
            balanceLeft = static_cast<float>(2.0 * value);
            balanceRight = static_cast<float>(2.0 * (1.0 - value));
            break;
        case kStability:
            stabilityLeft = static_cast<float>(2.0 * value);
            stabilityRight = static_cast<float>(2.0 * (1.0 - value));
            break;
        case kCenterPos: {
            // Keeps t within 0.25..0.75, so the factors stay within 0.5..1.5 and neither channel
            // is silenced.
            const float t = static_cast<float>(0.5 * value + 0.25);
            centerLeft = static_cast<float>(2.0 * t);
            centerRight = static_cast<float>(2.0 * (1.0 - t));
            break;
        }
        default:  // the switches are tested as stored
            break;
    }
}

void BalvettaEffect::setProgram(VstInt32 index) {
    applyProgram(index, balvettaProgramOrder);
}

// Width, balance, stability and centre show working values, so these must be derived first. An
// unknown index leaves text untouched.
void BalvettaEffect::getParameterDisplay(VstInt32 index, char* text) {
    const double value = getParameter(index);
    switch (index) {
        case kWidth:
            return float2string(static_cast<float>(widthFactor * 100.0), text);
        case kGain:
            return float2string(static_cast<float>((value - 0.5) * 24.0), text);
        case kBalance:
            return float2string(balanceLeft, text);
        case kStability:
            return float2string(stabilityLeft, text);
        case kCenterPos:
            return float2string(centerLeft, text);
        case kProcess:
        case kPhase:
        case kInvertLeft:
        case kInvertRight:
            return float2string(static_cast<float>(value), text);
        default:
            return;
    }
}

void BalvettaEffect::suspend() {
    // Must precede the restarts, which take the new latency.
    updateLatencyBlocks();
    midSideHistory.restart(latencyBlocks);
    leftRightHistory.restart(latencyBlocks);
    // The upper meter falls to the centre at once, both show the centre.
    feedEditorMeters([](EditorMeters& meters) {
        meters.setMeterDecreaseStep(kMidSideMeter, 1.0f);
        meters.setMeterValue(kMidSideMeter, 0.5f);
        meters.setMeterValue(kLeftRightMeter, 0.5f);
    });
    midSideHistory.clear();
    leftRightHistory.clear();
    sumLevel = differenceLevel = leftLevel = rightLevel = 0.0f;
}

void BalvettaEffect::resume() {
    feedEditorMeters([](EditorMeters& meters) {
        // Replaces the step of 1.0 that suspend left behind.
        meters.setMeterDecreaseStep(kMidSideMeter, 0.5f);
        meters.setMeterValue(kMidSideMeter, 0.5f);
    });
}

// Adds to what the outputs hold, where processReplacing overwrites it.
void BalvettaEffect::process(float** inputs, float** outputs, VstInt32 sampleFrames) {
    run<true>(inputs, outputs, sampleFrames);
}

void BalvettaEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    run<false>(inputs, outputs, sampleFrames);
}

template <bool accumulate>
void BalvettaEffect::run(float** inputs, float** outputs, VstInt32 frames) {
    // A block without frames plays nothing and is not measured.
    if (frames <= 0) return;
    const StereoBlock block{inputs[0], inputs[1], outputs[0], outputs[1]};
    // Both kernels assign all four sums, so nothing carries over between blocks.
    BalvettaSums sums;
    if (parameterValue[kProcess] >= 0.5f) {
        // Switches and gains are decided once per block.
        const float gain = gainFactor;
        // Filled by position: two exchanged floats would still compile. Inversion is a negative
        // gain. A stored 0.5 counts as on for inversion, but as off for the swap.
        const BalvettaMatrix matrix{parameterValue[kInvertLeft] >= 0.5f ? -gain : gain,
                                    parameterValue[kInvertRight] >= 0.5f ? -gain : gain,
                                    parameterValue[kPhase] > 0.5f,
                                    widthFactor,
                                    stabilityLeft,
                                    stabilityRight,
                                    centerLeft,
                                    centerRight,
                                    balanceLeft,
                                    balanceRight};
        balvettaProcess(block, frames, accumulate, matrix, sums);
    } else {
        // Bypassed audio is measured too, so the meters keep moving.
        balvettaBypass(block, frames, accumulate, sums);
    }
    measure(static_cast<float>(sums.sum), static_cast<float>(sums.difference),
            static_cast<float>(sums.left), static_cast<float>(sums.right), frames);
}

void BalvettaEffect::measure(float sum, float difference, float left, float right,
                             VstInt32 frames) {
    // The sums cover a whole block, hence frames goes along with each of them.
    smoothLevel(leftLevel, left, frames);
    smoothLevel(rightLevel, right, frames);
    smoothLevel(sumLevel, sum, frames);
    smoothLevel(differenceLevel, difference, frames);
    midSideHistory.store(centreZeroIndicator(sumLevel, differenceLevel, midSideThresholds));
    leftRightHistory.store(centreZeroIndicator(rightLevel, leftLevel, leftRightThresholds));
    // The values measured latencyBlocks ago go to the meters, as the host now plays them.
    feedEditorMeters([this](EditorMeters& meters) {
        meters.setMeterValue(kMidSideMeter, midSideHistory.delayedMeterValue());
        meters.setMeterValue(kLeftRightMeter, leftRightHistory.delayedMeterValue());
    });
    // Moves on only after both the store and the delayed read of this block.
    midSideHistory.advance();
    leftRightHistory.advance();
}
