// Loading a VST 2 plug-in library and talking to its effect as any host does: through
// the entry point, the AEffect record, the dispatcher and the process calls.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vst/aeffect.h"

// What the host answers to the plug-in's requests.
struct HostSettings {
    VstIntPtr version = 2400;
    float sampleRate = 44100.0f;
    VstInt32 blockSize = 512;
    VstInt32 outputLatency = 0;
};

struct AutomationEvent {
    VstInt32 index;
    float value;
};

class PluginHost {
  public:
    // Loads the library, calls its entry point and opens the effect. On failure returns null
    // and sets error to one line naming the cause.
    static std::unique_ptr<PluginHost> load(const std::string& path, const HostSettings& settings,
                                            std::string& error);
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    AEffect* effect() const { return aeffect; }
    HostSettings& settings() { return hostSettings; }
    const std::vector<AutomationEvent>& automation() const { return automationEvents; }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);
    // A text request (names, labels, displays) into a generous, cleared buffer.
    std::string text(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0);

    void setParameter(VstInt32 index, float value) { aeffect->setParameter(aeffect, index, value); }
    float getParameter(VstInt32 index) { return aeffect->getParameter(aeffect, index); }
    void process(float** in, float** out, VstInt32 frames) {
        aeffect->process(aeffect, in, out, frames);
    }
    void processReplacing(float** in, float** out, VstInt32 frames) {
        aeffect->processReplacing(aeffect, in, out, frames);
    }
    // Announces sample rate and block size, suspends and resumes, as hosts do before
    // processing.
    void start(float sampleRate, VstInt32 blockSize);
    void suspend() { dispatch(effMainsChanged, 0, 0); }
    void resume() { dispatch(effMainsChanged, 0, 1); }

  private:
    PluginHost(void* library, const HostSettings& settings);
    static VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                          VstIntPtr value, void* ptr, float opt);
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    void* library;
    AEffect* aeffect = nullptr;
    HostSettings hostSettings;
    // Plug-ins automate from their editor's thread and from the audio thread alike.
    std::mutex automationLock;
    std::vector<AutomationEvent> automationEvents;
};

// The four characters of an identifier such as a unique ID ("KvBt").
std::string fourCharacters(VstInt32 code);
