/*
 * Runs audio blocks through a plug-in and detects writes outside the frames it was given. The
 * caller fills the buffers, then processBlock arms the guards around the block, makes the process
 * call and compares the guards bit by bit before it looks for NaN or infinite output. The frame
 * count ties these steps together: it sets where the trailing guard begins, so arming and checking
 * must use the same one. The in-place switch is shared state too, since it makes the outputs alias
 * the inputs and turns the output fills and output guards off.
 */
#include "host/validate/audio_buffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/plugin_host.h"
#include "host/validate/check_context.h"

namespace {

// Guard values: finite (a plug-in that reads past its input gets a quiet value, not one
// that turns its state into NaN), unlike each other (one copied from an input guard into
// an output guard shows), and of bit patterns no plug-in writes by chance.
float fromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
const float kInputGuard = fromBits(0x3b7a1f2eu);
const float kOutputGuard = fromBits(0xbb6d2c19u);

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string plural(long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// A negative channel count is taken as 0. The pointer arrays keep at least one entry, a null one,
// so that their address is valid without channels. A capacity of 512 gives vectors of 64 + 512 +
// 256 = 832 floats.
ChannelBuffers::ChannelBuffers(int inputs, int outputs, VstInt32 capacity)
    : frameCapacity(capacity),
      inputChannels(std::max(inputs, 0), std::vector<float>(kLead + capacity + kTrail)),
      outputChannels(std::max(outputs, 0), std::vector<float>(kLead + capacity + kTrail)),
      inputPointers(std::max(inputs, 1), nullptr),
      outputPointers(std::max(outputs, 1), nullptr) {}

float** ChannelBuffers::inputs() {
    for (int c = 0; c < inputCount(); ++c) inputPointers[c] = input(c);
    return inputPointers.data();
}

// The pointers are worked out again at each call because processInPlace can change where an output
// lives.
float** ChannelBuffers::outputs() {
    for (int c = 0; c < outputCount(); ++c) outputPointers[c] = output(c);
    return outputPointers.data();
}

// Fills up to the capacity, not just one block. Arming for a short block then overwrites the
// frames after it with guard values, so fill again before a longer block.
void ChannelBuffers::fillInputs(std::mt19937& random) {
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (int c = 0; c < inputCount(); ++c)
        for (VstInt32 i = 0; i < frameCapacity; ++i) input(c)[i] = sample(random);
}

// In place, the outputs are the inputs, and filling them would erase the signal.
void ChannelBuffers::fillOutputs(float value) {
    if (inPlace) return;
    for (int c = 0; c < outputCount(); ++c) std::fill_n(output(c), frameCapacity, value);
}

void ChannelBuffers::copyInputsToOutputs() {
    if (inPlace) return;
    for (int c = 0; c < outputCount(); ++c) {
        if (c < inputCount())
            std::copy_n(input(c), frameCapacity, output(c));
        else
            std::fill_n(output(c), frameCapacity, 0.0f);
    }
}

// The trailing guard starts right after the block, not at the capacity, so an overrun within a
// short block's spare room shows as well. With a capacity of 512 and 64 frames, indexes 0 to 63
// and 128 to 831 are guards. The frames between keep their contents; frames must lie between 0 and
// the capacity.
void ChannelBuffers::arm(VstInt32 frames) {
    auto guard = [&](std::vector<std::vector<float>>& channels, float value) {
        for (auto& channel : channels) {
            std::fill(channel.begin(), channel.begin() + kLead, value);
            std::fill(channel.begin() + kLead + frames, channel.end(), value);
        }
    };
    guard(inputChannels, kInputGuard);
    if (!inPlace) guard(outputChannels, kOutputGuard);
}

std::string ChannelBuffers::damageOf(const std::vector<std::vector<float>>& channels,
                                     const char* kind, float guard, VstInt32 frames) const {
    for (size_t c = 0; c < channels.size(); ++c) {
        const std::vector<float>& channel = channels[c];
        const std::string which = std::string(kind) + " " + std::to_string(c);
        // Scans backwards from the block, so the changed value nearest to it is reported: index 61
        // gives 64 - 61 = 3 frames before the start.
        for (VstInt32 i = kLead - 1; i >= 0; --i)
            if (!sameBits(channel[i], guard))
                return which + ", " + plural(kLead - i, "frame", "frames") +
                       " before the start of the block";
        // The + 1 counts the changed frame itself: in a block of 64, index 130 gives 130 - 64 - 64
        // + 1 = 3 frames past the end.
        for (size_t i = kLead + frames; i < channel.size(); ++i)
            if (!sameBits(channel[i], guard))
                return which + ", " +
                       plural(static_cast<long>(i - kLead - frames) + 1, "frame", "frames") +
                       " past the end of a block of " + std::to_string(frames);
    }
    return "";
}

// Covers the guards only; a plug-in that changes input samples inside the block goes unreported
// here. Input damage is reported ahead of output damage.
std::string ChannelBuffers::damage(VstInt32 frames) const {
    std::string found = damageOf(inputChannels, "input", kInputGuard, frames);
    if (found.empty() && !inPlace) found = damageOf(outputChannels, "output", kOutputGuard, frames);
    return found;
}

std::string ChannelBuffers::nonFinite(VstInt32 frames) {
    for (int c = 0; c < outputCount(); ++c) {
        const float* channel = output(c);
        for (VstInt32 i = 0; i < frames; ++i)
            if (!std::isfinite(channel[i]))
                return std::string(std::isnan(channel[i]) ? "NaN" : "an infinite value") +
                       " at frame " + std::to_string(i) + " of output " + std::to_string(c);
    }
    return "";
}

// Two outputs of 64 frames add 128 values, the first 64 of them from output 0; earlier contents of
// the vector stay.
void ChannelBuffers::appendOutputs(std::vector<float>& to, VstInt32 frames) {
    for (int c = 0; c < outputCount(); ++c) to.insert(to.end(), output(c), output(c) + frames);
}

// The settings are stored before the effect is told, and stopProcessing later reads them back for
// its report.
void startProcessing(PluginHost& host, float rate, VstInt32 block) {
    host.settings().sampleRate = rate;
    host.settings().blockSize = block;
    during("effSetSampleRate, effSetBlockSize, then effMainsChanged (resume)",
           number(rate) + " Hz, blocks of " + std::to_string(block));
    host.dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    host.dispatch(effSetBlockSize, 0, block);
    host.resume();
}

void stopProcessing(PluginHost& host) {
    during("effMainsChanged (suspend)", "after processing at " +
                                            number(host.settings().sampleRate) + " Hz, blocks of " +
                                            std::to_string(host.settings().blockSize));
    host.suspend();
}

// Tests the pointer that the flag selects, the same choice processBlock makes for a preferred
// call. A call forced through BlockCall is not covered by this answer.
bool canProcess(PluginHost& host) {
    AEffect* effect = host.effect();
    return (effect->flags & effFlagsCanReplacing) ? effect->processReplacing != nullptr
                                                  : effect->process != nullptr;
}

std::string shapeOf(PluginHost& host) {
    AEffect* effect = host.effect();
    return plural(effect->numInputs, "input", "inputs") + " and " +
           plural(effect->numOutputs, "output", "outputs");
}

void processBlock(PluginHost& host, ChannelBuffers& buffers, VstInt32 frames,
                  const std::string& values, const BlockCall& how) {
    AEffect* effect = host.effect();
    ProcessCall call = how.call;
    if (call == ProcessCall::preferred)
        call = (effect->flags & effFlagsCanReplacing) ? ProcessCall::replacing
                                                      : ProcessCall::accumulating;
    const bool replacing = call == ProcessCall::replacing;
    const char* name = replacing ? "processReplacing" : "process";
    // Must come before arm, because the fill runs up to the capacity and would wipe the guards
    // behind a short block. In place it does nothing, so an accumulating call then adds to the
    // input.
    if (!replacing && how.clearOutputs) buffers.fillOutputs(0.0f);
    buffers.arm(frames);
    if (how.named) during(std::string(name) + " of " + std::to_string(frames) + " frames", values);
    if (replacing)
        host.processReplacing(buffers.inputs(), buffers.outputs(), frames);
    else
        host.process(buffers.inputs(), buffers.outputs(), frames);
    // A call on another thread than the check's is told apart from the call named.
    const std::string caller = std::string(name) + (how.named ? "" : " on the audio thread");
    const std::string damage = buffers.damage(frames);
    if (!damage.empty()) failCheck(caller + " wrote outside its buffers: " + damage);
    if (how.finite) {
        const std::string bad = buffers.nonFinite(frames);
        if (!bad.empty()) failCheck(caller + " gave non-finite output: " + bad);
    }
}
