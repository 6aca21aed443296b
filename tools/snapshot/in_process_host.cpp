/*
 * Plays the host's part for one effect: it constructs the effect with its own callback, forwards
 * opcodes and audio through the AEffect function pointers, and answers what the effect asks. The
 * callback is static, so it finds its host through the user field of the AEffect. Until the
 * constructor has set that field, the thread-local pointer stands in.
 */
#include "tools/snapshot/in_process_host.h"

#include <algorithm>

namespace {

// The host of the effect being constructed, which cannot name its host yet.
thread_local InProcessHost* constructing = nullptr;

}  // namespace

// The answers are copied before create runs, because an effect may call back from its own
// constructor. The pointer is per thread, so hosts built on different threads do not mix.
InProcessHost::InProcessHost(CreateEffect create, const InProcessHostAnswers& answers)
    : hostAnswers(answers) {
    constructing = this;
    instance = create(callback);
    constructing = nullptr;
    instance->getAeffect()->user = this;
}

// The host owns the effect, which is why copying is deleted.
InProcessHost::~InProcessHost() {
    delete instance;
}

VstIntPtr InProcessHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
    AEffect* e = instance->getAeffect();
    return e->dispatcher(e, opcode, index, value, ptr, opt);
}

// The shorter channel sets the length, and the output is discarded: the run serves the state it
// leaves in the effect. blockFrames must be above zero, or start would never advance.
void InProcessHost::process(const std::vector<float>& left, const std::vector<float>& right,
                            VstInt32 blockFrames) {
    const size_t frames = std::min(left.size(), right.size());
    std::vector<float> inLeft(blockFrames), inRight(blockFrames);
    std::vector<float> outLeft(blockFrames), outRight(blockFrames);
    float* in[2] = {inLeft.data(), inRight.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    AEffect* e = instance->getAeffect();
    for (size_t start = 0; start < frames; start += blockFrames) {
        // The last block may be short: 1092 frames in blocks of 512 run as 512, 512 and 68.
        // Samples beyond n are left from the block before.
        const VstInt32 n = static_cast<VstInt32>(std::min<size_t>(blockFrames, frames - start));
        std::copy_n(left.begin() + start, n, inLeft.begin());
        std::copy_n(right.begin() + start, n, inRight.begin());
        e->processReplacing(e, in, out, n);
    }
}

VstIntPtr VSTCALLBACK InProcessHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                              VstIntPtr value, void* ptr, float opt) {
    (void)value;
    (void)ptr;
    // With neither pointer set, the default answers are used and automation is dropped.
    InProcessHost* host =
        effect && effect->user ? static_cast<InProcessHost*>(effect->user) : constructing;
    const InProcessHostAnswers answers = host ? host->hostAnswers : InProcessHostAnswers();
    switch (opcode) {
        case audioMasterVersion:
            return answers.version;
        case audioMasterGetBlockSize:
            return answers.blockSize;
        case audioMasterGetOutputLatency:
            return answers.outputLatency;
        case audioMasterAutomate:
            if (host) host->automationEvents.push_back(Automation{index, opt});
            return 0;
        default:
            return 0;
    }
}
