// How a host finds the plug-ins of a .clap file: the exported entry, the plug-in factory
// and the descriptor of each plug-in it offers.
#pragma once

#include "clap/clap_abi.h"

extern "C" {

struct clap_plugin;
struct clap_host;

// The one export of a .clap file, a data object named clap_entry. Its functions take no
// object: init first (given the file's path), deinit last, get_factory in between.
struct clap_plugin_entry {
    struct clap_version clap_version;
    bool(CLAP_CALL* init)(const char* plugin_path);
    void(CLAP_CALL* deinit)();
    const void*(CLAP_CALL* get_factory)(const char* factory_id);
};
CLAP_SIZE(clap_plugin_entry, 40, 24);
CLAP_OFFSET(clap_plugin_entry, init, 16, 12);
CLAP_OFFSET(clap_plugin_entry, deinit, 24, 16);
CLAP_OFFSET(clap_plugin_entry, get_factory, 32, 20);

struct clap_plugin_descriptor {
    struct clap_version clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char* const* features;  // ends with a null entry
};
CLAP_SIZE(clap_plugin_descriptor, 88, 48);
CLAP_OFFSET(clap_plugin_descriptor, id, 16, 12);
CLAP_OFFSET(clap_plugin_descriptor, name, 24, 16);
CLAP_OFFSET(clap_plugin_descriptor, vendor, 32, 20);
CLAP_OFFSET(clap_plugin_descriptor, url, 40, 24);
CLAP_OFFSET(clap_plugin_descriptor, manual_url, 48, 28);
CLAP_OFFSET(clap_plugin_descriptor, support_url, 56, 32);
CLAP_OFFSET(clap_plugin_descriptor, version, 64, 36);
CLAP_OFFSET(clap_plugin_descriptor, description, 72, 40);
CLAP_OFFSET(clap_plugin_descriptor, features, 80, 44);

// All three are thread-safe.
struct clap_plugin_factory {
    uint32_t(CLAP_CALL* get_plugin_count)(const clap_plugin_factory* factory);
    const clap_plugin_descriptor*(CLAP_CALL* get_plugin_descriptor)(
        const clap_plugin_factory* factory, uint32_t index);
    const clap_plugin*(CLAP_CALL* create_plugin)(const clap_plugin_factory* factory,
                                                 const clap_host* host, const char* plugin_id);
};
CLAP_SIZE(clap_plugin_factory, 24, 12);

}  // extern "C"

constexpr const char* CLAP_PLUGIN_FACTORY_ID = "clap.plugin-factory";

// Feature strings of a descriptor.
constexpr const char* CLAP_PLUGIN_FEATURE_AUDIO_EFFECT = "audio-effect";
constexpr const char* CLAP_PLUGIN_FEATURE_ANALYZER = "analyzer";
constexpr const char* CLAP_PLUGIN_FEATURE_UTILITY = "utility";
constexpr const char* CLAP_PLUGIN_FEATURE_STEREO = "stereo";
