// The preset-load extension: the host loads a preset that its index names by location and
// key; the plug-in tells the host of failures and of presets loaded by other means.
#pragma once

#include "clap/clap_plugin.h"
#include "clap/clap_preset_discovery.h"

extern "C" {

// On the main thread.
struct clap_plugin_preset_load {
    bool(CLAP_CALL* from_location)(const clap_plugin* plugin, uint32_t location_kind,
                                   const char* location, const char* load_key);
};
CLAP_SIZE(clap_plugin_preset_load, 8, 4);

// Both on the main thread.
struct clap_host_preset_load {
    void(CLAP_CALL* on_error)(const clap_host* host, uint32_t location_kind, const char* location,
                              const char* load_key, int32_t os_error, const char* msg);
    void(CLAP_CALL* loaded)(const clap_host* host, uint32_t location_kind, const char* location,
                            const char* load_key);
};
CLAP_SIZE(clap_host_preset_load, 16, 8);

}  // extern "C"

// Both ids name the same table.
constexpr const char* CLAP_EXT_PRESET_LOAD = "clap.preset-load/2";
constexpr const char* CLAP_EXT_PRESET_LOAD_COMPAT = "clap.preset-load.draft/2";
