// The state extension: the plug-in's whole state saved into and loaded from the host's
// streams, on the main thread.
#pragma once

#include "clap/clap_plugin.h"

extern "C" {

// Both move at most size bytes per call: write answers the bytes written or -1; read the
// bytes read, 0 at the end or -1.
struct clap_ostream {
    void* ctx;
    int64_t(CLAP_CALL* write)(const clap_ostream* stream, const void* buffer, uint64_t size);
};
CLAP_SIZE(clap_ostream, 16, 8);
CLAP_OFFSET(clap_ostream, write, 8, 4);

struct clap_istream {
    void* ctx;
    int64_t(CLAP_CALL* read)(const clap_istream* stream, void* buffer, uint64_t size);
};
CLAP_SIZE(clap_istream, 16, 8);
CLAP_OFFSET(clap_istream, read, 8, 4);

struct clap_plugin_state {
    bool(CLAP_CALL* save)(const clap_plugin* plugin, const clap_ostream* stream);
    bool(CLAP_CALL* load)(const clap_plugin* plugin, const clap_istream* stream);
};
CLAP_SIZE(clap_plugin_state, 16, 8);

struct clap_host_state {
    void(CLAP_CALL* mark_dirty)(const clap_host* host);
};
CLAP_SIZE(clap_host_state, 8, 4);

}  // extern "C"

constexpr const char* CLAP_EXT_STATE = "clap.state";
