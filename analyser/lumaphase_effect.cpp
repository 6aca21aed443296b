/*
 * Passes audio through and measures it block by block. Both process calls end in run, which
 * captures a trace from the inputs, lets lumaphasePass write the outputs and collect sums and
 * peaks, and gives these to measure. There they become means, the envelope and a meter slot, and
 * an open editor is handed the delayed values. Parameters reach this path as working values set in
 * deriveWorkingValues.
 */
#include "analyser/lumaphase_effect.h"

#include <cmath>

#include "analyser/auto_level.h"
#include "analyser/lumaphase_kernel.h"
#include "frame/formatters.h"

namespace {

inline float mean(float sum, VstInt32 frames) {
    return static_cast<float>(static_cast<double>(sum) / frames);
}

}  // namespace

LumaphaseEffect::LumaphaseEffect(audioMasterCallback audioMaster)
    : EffectFrame(audioMaster, kNumPrograms, lumaphaseDescription) {
    canProcessReplacing();
    restartRings();
    createPrograms();
    startUp();
}

void LumaphaseEffect::deriveWorkingValues(VstInt32 index, float value) {
    const double v = value;
    switch (index) {
        case kLevel:
            // The square gives fine steps at low zoom: 0 gives 1, 0.5 gives 16.75 and 1 gives 64.
            levelGain = static_cast<float>(v * v * 63.0 + 1.0);
            break;
        case kAuto:
            autoOn = value;
            break;
        case kHold:
            holdOn = value;
            if (value >= 0.5f)
                withOpenViews([this](LumaphaseViews& open) { open.clearForHold(*this); });
            break;
        case kStereoMode:
            stereoMode = value;
            break;
        default:
            break;
    }
}

void LumaphaseEffect::getParameterDisplay(VstInt32 index, char* text) {
    switch (index) {
        case kLevel:
            return dB2string(levelGain, text);
        case kAuto:
        case kHold:
        case kStereoMode:
            return float2string(getParameter(index), text);
        default:
            return;
    }
}

// The latency is updated first because both restarts take it as their argument.
void LumaphaseEffect::restartRings() {
    updateLatencyBlocks();
    meterSlots.restart(latencyBlocks);
    traceSlots.restart(latencyBlocks);
    initialTrace = traceRing.buffer(0);
}

template <class Work>
void LumaphaseEffect::withOpenViews(Work work) {
    // Read once, so that the pointer tested is the one used.
    LumaphaseViews* registered = views;
    // A closed editor is seen without the hand-over's two atomic read-modify-writes; one
    // that opens meanwhile gets its first values in the next block.
    if (!editor || !registered || !editorOpen.isOpen()) return;
    editorOpen.handOver([&] { work(*registered); });
}

// The rings restart and the traces are cleared before the views reset, because that reset fills
// the goniometer's history from initialTrace.
void LumaphaseEffect::suspend() {
    traceAdvanceCount = 0;
    restartRings();
    traceRing.clear();
    withOpenViews([this](LumaphaseViews& open) { open.reset(*this); });
    autoEnvelope = 0.0f;
    meterSeries.clear();
    meanLeft = meanRight = meanSum = meanDifference = 0.0f;
}

void LumaphaseEffect::process(float** inputs, float** outputs, VstInt32 sampleFrames) {
    run(inputs, outputs, sampleFrames, true);
}

void LumaphaseEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    run(inputs, outputs, sampleFrames, false);
}

void LumaphaseEffect::run(float** inputs, float** outputs, VstInt32 frames, bool accumulate) {
    // Uses the meter slot, which moves on with every block; the trace slots advance only in
    // handOver, and only with a goniometer.
    initialTrace = traceRing.buffer(meterSlots.readSlot());
    BlockLevels sums, peaks;
    if (frames > 0) {
        // The trace first: in place, process overwrites the inputs.
        if (traceLayout.frames != frames) traceLayout = traceLayoutFor(frames);
        captureTrace(traceRing.buffer(traceSlots.writeSlot()), inputs[0], inputs[1], traceLayout,
                     levelGain);
        const StereoBlock block{inputs[0], inputs[1], outputs[0], outputs[1]};
        lumaphasePass(block, frames, accumulate, sums, peaks);
    }
    measure(sums, peaks, frames);
}

void LumaphaseEffect::measure(const BlockLevels& sums, const BlockLevels& peaks, VstInt32 frames) {
    // A block without frames has no means (0 / 0); it counts as silence.
    BlockLevels means;
    if (frames > 0)
        means = BlockLevels{mean(sums.left, frames), mean(sums.right, frames),
                            mean(sums.sum, frames), mean(sums.difference, frames)};
    meanLeft = means.left;
    meanRight = means.right;
    meanSum = means.sum;
    meanDifference = means.difference;

    // The automatic level runs whether or not the editor is open; the host is not told.
    autoEnvelope = autoEnvelopeAfter(autoEnvelope, peaks.sum, peaks.difference);
    // This comes back through deriveWorkingValues, so the new gain first shows in the next block's
    // trace. An envelope of 0.25 gives level 0.115 and gain 1.83.
    if (autoOn > 0.5f) setParameter(kLevel, autoLevelFor(autoEnvelope));
    const float blockRandom = random.unit();

    // The meter series follow only while someone looks: the next open resets them anyway.
    if (editorOpen == 1) {
        // Rounds to the nearest whole number, so 0.5 already selects side and mid, as in the
        // editor's labels.
        const bool sideMid = truncateToInt(static_cast<double>(stereoMode) + 0.5) != 0;
        meterSeries.store(meterSlots.writeSlot(), means, peaks, sideMid);
    }
    withOpenViews([&](LumaphaseViews& open) { open.showBlock(*this, blockRandom); });
    // Moves on last, so that the store and the hand-over above use the same block's slots. A block
    // without frames advances too.
    meterSlots.advance();
}
