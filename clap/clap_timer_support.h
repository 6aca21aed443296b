// The timer-support extension: calls on the main thread at a period the plug-in asks for,
// which is how an editor is idled where the host's message loop does not reach it.
#pragma once

#include "clap/clap_plugin.h"

extern "C" {

struct clap_plugin_timer_support {
    void(CLAP_CALL* on_timer)(const clap_plugin* plugin, clap_id timer_id);
};
CLAP_SIZE(clap_plugin_timer_support, 8, 4);

// Both on the main thread.
struct clap_host_timer_support {
    bool(CLAP_CALL* register_timer)(const clap_host* host, uint32_t period_ms, clap_id* timer_id);
    bool(CLAP_CALL* unregister_timer)(const clap_host* host, clap_id timer_id);
};
CLAP_SIZE(clap_host_timer_support, 16, 8);

}  // extern "C"

constexpr const char* CLAP_EXT_TIMER_SUPPORT = "clap.timer-support";
