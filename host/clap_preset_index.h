// The presets a .clap file's preset-discovery providers name for a plug-in, as a host
// indexes them: each provider made and initialised, and asked for the presets of every
// location it declares inside the plug-in (presets in files are not looked for).
#pragma once

#include <string>
#include <vector>

#include "clap/clap_entry.h"

struct ClapPreset {
    std::string name;
    std::string loadKey;
};

std::vector<ClapPreset> indexClapPresets(const clap_plugin_entry& entry,
                                         const std::string& pluginId);
