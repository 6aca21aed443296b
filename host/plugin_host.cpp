/*
 * Loads a VST 2 library, obtains its effect record from the entry point and carries requests both
 * ways between host and plug-in. Outgoing requests go through the effect's dispatcher; incoming
 * ones arrive at a static callback, which finds the host object in the effect's user field. While
 * the entry point runs there is no such field yet, so a thread-local pointer stands in. A loaded
 * host must be started before it processes sound, and its destructor closes the effect before the
 * library that holds its code.
 */
#include "host/plugin_host.h"

#include <cstring>

#include "host/shared_library.h"

namespace {

typedef AEffect*(VSTCALLBACK* PluginEntry)(audioMasterCallback);

// The host an effect belongs to while its entry point runs, before AEffect::user is set.
thread_local PluginHost* hostBeingLoaded = nullptr;

}  // namespace

std::string fourCharacters(VstInt32 code) {
    std::string text;
    // Takes the highest byte first: 0x41424344 gives "ABCD". Bytes outside printable ASCII become
    // '?', so the result has four characters and can go into a message.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<uint32_t>(code) >> shift) & 0xff);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

PluginHost::PluginHost(void* lib, const HostSettings& settings)
    : library(lib), hostSettings(settings) {}

std::unique_ptr<PluginHost> PluginHost::load(const std::string& path, const HostSettings& settings,
                                             std::string& error) {
    std::string why;
    void* lib = openSharedLibrary(path, why);
    if (!lib) {
        error = path + ": cannot load the library: " + why;
        return nullptr;
    }
    PluginEntry entry = reinterpret_cast<PluginEntry>(findLibrarySymbol(lib, "VSTPluginMain"));
    if (!entry) entry = reinterpret_cast<PluginEntry>(findLibrarySymbol(lib, "main"));
    if (!entry) {
        closeSharedLibrary(lib);
        error = path + ": not a VST 2 plug-in: it exports neither VSTPluginMain nor main";
        return nullptr;
    }

    // From here the object owns the library, so the failure returns below need no closing of their
    // own: the destructor does it, and with aeffect still null it sends no effClose.
    std::unique_ptr<PluginHost> host(new PluginHost(lib, settings));
    hostBeingLoaded = host.get();
    AEffect* effect = entry(&PluginHost::callback);
    hostBeingLoaded = nullptr;
    if (!effect) {
        error = path + ": the plug-in's entry point returned no effect";
        return nullptr;
    }
    if (effect->magic != kEffectMagic) {
        error = path + ": not a VST 2 plug-in: its effect record has the wrong magic number";
        return nullptr;  // an unknown record is neither used nor closed
    }
    // Set before effOpen, because the plug-in may call back while it opens and the thread-local
    // pointer is already cleared.
    effect->user = host.get();
    host->aeffect = effect;
    host->dispatch(effOpen);
    return host;
}

PluginHost::~PluginHost() {
    if (aeffect) aeffect->dispatcher(aeffect, effClose, 0, 0, nullptr, 0.0f);
    if (library) closeSharedLibrary(library);
}

VstIntPtr PluginHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt) {
    return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
}

std::string PluginHost::text(VstInt32 opcode, VstInt32 index, VstIntPtr value) {
    char buffer[512];
    std::memset(buffer, 0, sizeof buffer);
    dispatch(opcode, index, value, buffer);
    // Ends the text even if the plug-in filled the buffer to its last byte.
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

void PluginHost::start(float sampleRate, VstInt32 blockSize) {
    // Stored before the plug-in is told, so that a callback made during these requests gets the
    // new values.
    hostSettings.sampleRate = sampleRate;
    hostSettings.blockSize = blockSize;
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(effSetBlockSize, 0, blockSize);
    // Effects that take the rate up when suspended see it before processing starts.
    suspend();
    resume();
}

VstIntPtr VSTCALLBACK PluginHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                           VstIntPtr value, void* ptr, float opt) {
    PluginHost* host =
        effect && effect->user ? static_cast<PluginHost*>(effect->user) : hostBeingLoaded;
    // A call that belongs to no known host still gets a version, since some entry points ask for
    // it before they return an effect.
    if (!host) return opcode == audioMasterVersion ? 2400 : 0;
    return host->answer(opcode, index, value, ptr, opt);
}

VstIntPtr PluginHost::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                             float opt) {
    (void)value, (void)ptr;
    switch (opcode) {
        case audioMasterVersion:
            return hostSettings.version;
        case audioMasterGetSampleRate:
            return static_cast<VstIntPtr>(hostSettings.sampleRate);
        case audioMasterGetBlockSize:
            return hostSettings.blockSize;
        case audioMasterGetOutputLatency:
            return hostSettings.outputLatency;
        case audioMasterAutomate: {
            // The lock covers adding events only; automation() hands out the list without it.
            std::lock_guard<std::mutex> hold(automationLock);
            automationEvents.push_back({index, opt});
            return 0;
        }
        default:
            return 0;
    }
}
