// The latency extension: the plug-in's latency in samples, fixed while it is active.
#pragma once

#include "clap/clap_plugin.h"

extern "C" {

// On the main thread, while being activated or active.
struct clap_plugin_latency {
    uint32_t(CLAP_CALL* get)(const clap_plugin* plugin);
};
CLAP_SIZE(clap_plugin_latency, 8, 4);

struct clap_host_latency {
    void(CLAP_CALL* changed)(const clap_host* host);
};
CLAP_SIZE(clap_host_latency, 8, 4);

}  // extern "C"

constexpr const char* CLAP_EXT_LATENCY = "clap.latency";
