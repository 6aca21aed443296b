// Channel buffers for the process calls, laid out for a plug-in of any shape, as a careful
// host lays them out: every channel its own buffer, with guard values before its first
// frame and after the last frame of the call that the plug-in must leave alone.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "vst/aeffect.h"

class ChannelBuffers {
  public:
    // Room for calls of up to capacity frames.
    ChannelBuffers(int inputs, int outputs, VstInt32 capacity);

    int inputCount() const { return static_cast<int>(inputChannels.size()); }
    int outputCount() const { return static_cast<int>(outputChannels.size()); }
    VstInt32 capacity() const { return frameCapacity; }
    float* input(int channel) { return inputChannels[channel].data() + kLead; }
    float* output(int channel) {
        return inPlace ? input(channel) : outputChannels[channel].data() + kLead;
    }
    // The arrays a process call takes; never null, even for a plug-in without inputs or
    // outputs.
    float** inputs();
    float** outputs();

    // Outputs that are the input buffers (channel by channel), as hosts that process in
    // place hand them; only for plug-ins with as many inputs as outputs.
    void processInPlace(bool shared) { inPlace = shared; }

    // Every input frame drawn from -1 to 1, or set by signal(channel, frame).
    void fillInputs(std::mt19937& random);
    template <class Signal>
    void fillInputs(Signal signal) {
        for (int c = 0; c < inputCount(); ++c)
            for (VstInt32 i = 0; i < frameCapacity; ++i) input(c)[i] = signal(c, i);
    }
    // Every output frame set to value (what accumulating calls add to), or to the input of
    // the same channel where there is one.
    void fillOutputs(float value);
    void copyInputsToOutputs();

    // Guard values everywhere but the first frames of every channel, before a call.
    void arm(VstInt32 frames);
    // After a call of frames: the first guard value that changed, described ("output 1,
    // 3 frames past the end of a block of 64"), or empty.
    std::string damage(VstInt32 frames) const;
    // The first output frame that is NaN or infinite, described, or empty.
    std::string nonFinite(VstInt32 frames);
    // The first frames of every output, channel after channel.
    void appendOutputs(std::vector<float>& to, VstInt32 frames);

  private:
    static constexpr VstInt32 kLead = 64;    // guard values before frame 0
    static constexpr VstInt32 kTrail = 256;  // guard values beyond the capacity
    std::string damageOf(const std::vector<std::vector<float>>& channels, const char* kind,
                         float guard, VstInt32 frames) const;

    VstInt32 frameCapacity;
    std::vector<std::vector<float>> inputChannels, outputChannels;
    std::vector<float*> inputPointers, outputPointers;
    bool inPlace = false;
};

class PluginHost;
enum class ProcessCall { preferred, replacing, accumulating };

// How processBlock makes its call and judges it.
struct BlockCall {
    // processReplacing where the effect can, process otherwise; or the one named.
    ProcessCall call = ProcessCall::preferred;
    // Non-finite output fails the check.
    bool finite = true;
    // An accumulating call adds to silence; otherwise to what the outputs hold.
    bool clearOutputs = true;
    // The call is named for the report (by one thread of a check only, so that the name
    // stays that of the thread that leads the check).
    bool named = true;
};

// Runs one block in buffers armed with guard values, and fails the check when the plug-in
// wrote outside its frames or (where asked) gave non-finite output. values describes the
// settings for the report.
void processBlock(PluginHost& host, ChannelBuffers& buffers, VstInt32 frames,
                  const std::string& values, const BlockCall& how = BlockCall());
// Sets the sample rate and block size, then resumes, as a careful host starts a suspended
// effect (a new one is): the rate and block size only while it is suspended, and one
// effMainsChanged for each change of state.
void startProcessing(PluginHost& host, float rate, VstInt32 block);
void stopProcessing(PluginHost& host);

// Whether the effect has a process call at all.
bool canProcess(PluginHost& host);
// The shape of the effect as the report names it: "2 inputs and 2 outputs".
std::string shapeOf(PluginHost& host);
