// A host for an effect made in this process (not loaded from its library): it answers the
// requests the effects make and records the automation they send, so that editors can
// be opened, driven and pictured on the headless window.
#pragma once

#include <memory>
#include <vector>

#include "vst/audioeffect.h"

struct InProcessHostAnswers {
    VstIntPtr version = 2400;
    VstIntPtr blockSize = 512;
    VstIntPtr outputLatency = 0;
};

struct Automation {
    VstInt32 index;
    float value;
};

class InProcessHost {
  public:
    typedef AudioEffect* (*CreateEffect)(audioMasterCallback audioMaster);

    explicit InProcessHost(CreateEffect create,
                           const InProcessHostAnswers& answers = InProcessHostAnswers());
    ~InProcessHost();
    InProcessHost(const InProcessHost&) = delete;
    InProcessHost& operator=(const InProcessHost&) = delete;

    AudioEffect& effect() { return *instance; }
    InProcessHostAnswers& answers() { return hostAnswers; }
    const std::vector<Automation>& automation() const { return automationEvents; }
    void clearAutomation() { automationEvents.clear(); }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);
    // Runs blocks of frames of the signal through processReplacing.
    void process(const std::vector<float>& left, const std::vector<float>& right,
                 VstInt32 blockFrames);

  private:
    static VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                          VstIntPtr value, void* ptr, float opt);

    InProcessHostAnswers hostAnswers;
    std::vector<Automation> automationEvents;
    AudioEffect* instance = nullptr;
};
