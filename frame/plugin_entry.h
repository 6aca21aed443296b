// The VST 2 entry point of a plug-in library: main makes one effect instance per call.
#pragma once

#include "frame/plugin.h"
#include "vst/aeffect.h"

// A host that gives no callback, or answers 0 to the version request, is too old.
inline AEffect* createEffectInstance(const Plugin& plugin, audioMasterCallback audioMaster) {
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    AudioEffect* effect = plugin.create(audioMaster);
    return effect ? effect->getAeffect() : nullptr;
}

// Defines the exported entry point under the name main, the only symbol the library
// exports (a C++ function called main must return int, so the name is given to the
// linker). The label carries the platform's prefix for C names (an underscore on 32-bit
// Windows), so that the module-definition file there finds it as main.
#define KIV_PLUGIN_ENTRY(plugin)                                                                \
    extern "C" __attribute__((visibility("default"), used)) AEffect* VSTCALLBACK kivPluginMain( \
        audioMasterCallback audioMaster) __asm__(KIV_C_NAME_PREFIX "main");                     \
    AEffect* VSTCALLBACK kivPluginMain(audioMasterCallback audioMaster) {                       \
        return createEffectInstance(plugin, audioMaster);                                       \
    }

#define KIV_C_NAME_PREFIX KIV_QUOTED(__USER_LABEL_PREFIX__)
#define KIV_QUOTED(text) KIV_QUOTED_TEXT(text)
#define KIV_QUOTED_TEXT(text) #text
