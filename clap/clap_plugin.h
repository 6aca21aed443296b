// A plug-in instance as the host holds it, and the host as the plug-in sees it.
#pragma once

#include "clap/clap_abi.h"
#include "clap/clap_entry.h"

extern "C" {

struct clap_process;

// Every function takes the plug-in first. Threads and states: init, destroy, activate and
// deactivate on the main thread; start_processing, stop_processing, reset and process on
// the audio thread while active; get_extension on any thread.
struct clap_plugin {
    const clap_plugin_descriptor* desc;
    void* plugin_data;
    bool(CLAP_CALL* init)(const clap_plugin* plugin);
    void(CLAP_CALL* destroy)(const clap_plugin* plugin);
    bool(CLAP_CALL* activate)(const clap_plugin* plugin, double sample_rate,
                              uint32_t min_frames_count, uint32_t max_frames_count);
    void(CLAP_CALL* deactivate)(const clap_plugin* plugin);
    bool(CLAP_CALL* start_processing)(const clap_plugin* plugin);
    void(CLAP_CALL* stop_processing)(const clap_plugin* plugin);
    void(CLAP_CALL* reset)(const clap_plugin* plugin);
    int32_t(CLAP_CALL* process)(const clap_plugin* plugin, const clap_process* process);
    const void*(CLAP_CALL* get_extension)(const clap_plugin* plugin, const char* id);
    void(CLAP_CALL* on_main_thread)(const clap_plugin* plugin);
};
CLAP_SIZE(clap_plugin, 96, 48);
CLAP_OFFSET(clap_plugin, plugin_data, 8, 4);
CLAP_OFFSET(clap_plugin, init, 16, 8);
CLAP_OFFSET(clap_plugin, destroy, 24, 12);
CLAP_OFFSET(clap_plugin, activate, 32, 16);
CLAP_OFFSET(clap_plugin, deactivate, 40, 20);
CLAP_OFFSET(clap_plugin, start_processing, 48, 24);
CLAP_OFFSET(clap_plugin, stop_processing, 56, 28);
CLAP_OFFSET(clap_plugin, reset, 64, 32);
CLAP_OFFSET(clap_plugin, process, 72, 36);
CLAP_OFFSET(clap_plugin, get_extension, 80, 40);
CLAP_OFFSET(clap_plugin, on_main_thread, 88, 44);

// The host's functions are all thread-safe; get_extension only from plugin->init on.
struct clap_host {
    struct clap_version clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void*(CLAP_CALL* get_extension)(const clap_host* host, const char* extension_id);
    void(CLAP_CALL* request_restart)(const clap_host* host);
    void(CLAP_CALL* request_process)(const clap_host* host);
    void(CLAP_CALL* request_callback)(const clap_host* host);
};
CLAP_SIZE(clap_host, 88, 48);
CLAP_OFFSET(clap_host, host_data, 16, 12);
CLAP_OFFSET(clap_host, name, 24, 16);
CLAP_OFFSET(clap_host, vendor, 32, 20);
CLAP_OFFSET(clap_host, url, 40, 24);
CLAP_OFFSET(clap_host, version, 48, 28);
CLAP_OFFSET(clap_host, get_extension, 56, 32);
CLAP_OFFSET(clap_host, request_restart, 64, 36);
CLAP_OFFSET(clap_host, request_process, 72, 40);
CLAP_OFFSET(clap_host, request_callback, 80, 44);

}  // extern "C"
