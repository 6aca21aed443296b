#include "msstereo/dualmira_effect.h"

#include "msstereo/dualmira_kernel.h"

static_assert(kWidth == DualmiraEffect::kWidthIndex && kBaseFreq == DualmiraEffect::kBaseFreqIndex,
              "the shared delay-widener parameters come first");

namespace {

// The mono level counts against a difference far below it.
const IndicatorThresholds midSideThresholds = {0.00001, 0.0000001, 0.00001, 0.0000001};

// 2048 samples at 44100 and 48000 Hz, 1024 at 32000 Hz and below.
constexpr VstInt32 kDelayBlockAt22050 = 1024;

}  // namespace

DualmiraEffect::DualmiraEffect(audioMasterCallback audioMaster)
    : DelayWidenerEffect(audioMaster, kNumPrograms, dualmiraDescription) {
    canProcessReplacing();
    canMono();
    delaySampleRate = wholeSampleRate(getSampleRate());
    updateLatencyBlocks();
    midSideHistory.restart(latencyBlocks);
    useDelayLength(delayLengthOf(delaySampleRate, kDelayBlockAt22050));
    createPrograms();
    writeFactoryPrograms(programs, dualmiraFactoryPrograms);
    startUp();  // its suspend allocates the delay line
}

bool DualmiraEffect::usable() const {
    return DelayWidenerEffect::usable() && delayLine.capacity() > 0;
}

void DualmiraEffect::suspend() {
    updateLatencyBlocks();
    midSideHistory.restart(latencyBlocks);
    followSampleRate();
    centreEditorMeter(1.0f);
    clearMeter();
    delayLine.clear();
    lastDelayed = 0.0f;
}

// Hosts announce the session's rate before or after suspend (a render start may be
// suspend, rate, resume): a rate that no suspend has taken up yet is taken up here, before
// the first block, from silence as after a suspend.
void DualmiraEffect::resume() {
    if (wholeSampleRate(getSampleRate()) != delaySampleRate) {
        followSampleRate();
        delayLine.clear();
        lastDelayed = 0.0f;
    }
    DelayWidenerEffect::resume();
}

// The line's length follows the rate; the line grows here, off the audio thread, whenever
// the rate needs more than it holds. A new rate also gives the current base frequency its
// distance at that rate, so that the same settings sound the same whether the host
// announced the rate before or after them.
void DualmiraEffect::followSampleRate() {
    const VstInt32 rate = wholeSampleRate(getSampleRate());
    const bool newRate = rate != delaySampleRate;
    delaySampleRate = rate;
    const VstInt32 length = delayLengthOf(delaySampleRate, kDelayBlockAt22050);
    if (delayLine.reserve(length))
        useDelayLength(length);
    else if (delayLine.capacity() > 0)  // no memory for more: keep the length it has
        useDelayLength(delayLine.capacity());
    if (newRate) restartDelay();
}

void DualmiraEffect::process(float** inputs, float** outputs, VstInt32 sampleFrames) {
    run(inputs, outputs, sampleFrames, true);
}

void DualmiraEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    run(inputs, outputs, sampleFrames, false);
}

// Both outputs carry the mono sum; the delayed and pre-emphasised mono sum is added to the
// left and subtracted from the right. With processing off its gain is 0, so the output is
// mono then too.
void DualmiraEffect::run(float** inputs, float** outputs, VstInt32 frames, bool accumulate) {
    // A block without frames plays nothing and is not measured (its means would be 0/0).
    if (frames <= 0) return;
    const StereoBlock block{inputs[0], inputs[1], outputs[0], outputs[1]};
    const float width = widthFactor;
    const double w = !(parameterValue[kProcess] >= 0.5f) ? 0.0f
                     : parameterValue[kPhase] >= 0.5f    ? -width
                                                         : width;
    const double e = parameterValue[kEmphasis];
    DelayCursor cursor(delayPositions, delayMask);
    DelayBlock delay{delayLine.samples(), nullptr,   cursor.write,
                     cursor.read,         delayMask, lastDelayed};
    MagnitudeSums sums;
    dualmiraMonoToStereo(block, frames, accumulate, delay, e, w, sums);
    cursor.write = delay.write;
    cursor.read = delay.read;
    cursor.finish();
    lastDelayed = delay.lastDelayed;
    measure(static_cast<float>(sums.sum), static_cast<float>(sums.difference), frames);
}

// The current block alone decides: no smoothing from block to block.
void DualmiraEffect::measure(float sum, float difference, VstInt32 frames) {
    sumLevel = static_cast<float>(static_cast<double>(sum) / frames);
    differenceLevel = static_cast<float>(static_cast<double>(difference) / frames);
    recordIndicator(centreZeroIndicator(sumLevel, differenceLevel, midSideThresholds));
}
