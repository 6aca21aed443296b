// The ports every plug-in has as an LV2 plug-in, and the URIs it is known by.
#pragma once

#include <cstdint>
#include <string>

#include "formats/adapter/plugin_identity.h"

enum Lv2AudioPort : uint32_t { kInLeft, kInRight, kOutLeft, kOutRight, kAudioPorts };
// Control port kFirstControlPort + i carries parameter i.
constexpr uint32_t kFirstControlPort = kAudioPorts;

inline constexpr const char* lv2AudioPortSymbols[kAudioPorts] = {"in_left", "in_right", "out_left",
                                                                 "out_right"};

// "urn:kiv-quartelo:balvetta", its editor's URI and that of its program's preset.
inline std::string lv2PluginUri(const Plugin& plugin) {
    return "urn:kiv-quartelo:" + pluginShortName(plugin);
}
inline std::string lv2UiUri(const Plugin& plugin) {
    return lv2PluginUri(plugin) + "#ui";
}
inline std::string lv2PresetUri(const Plugin& plugin, int program) {
    return lv2PluginUri(plugin) + "#program-" + std::to_string(program);
}

// The keys of the saved state: the current program's index and the programs' names.
constexpr const char* kLv2StateProgram = "urn:kiv-quartelo:state#program";
constexpr const char* kLv2StateProgramNames = "urn:kiv-quartelo:state#programNames";
