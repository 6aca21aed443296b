// The params extension: the plug-in's parameters with their plain values, texts, and the
// exchange of parameter events outside process (flush); and what the host offers back.
#pragma once

#include "clap/clap_events.h"
#include "clap/clap_plugin.h"

extern "C" {

struct clap_param_info {
    clap_id id;  // stable for good
    uint32_t flags;
    void* cookie;
    char name[CLAP_NAME_SIZE];
    char module[CLAP_PATH_SIZE];  // a '/'-separated group path, may be empty
    double min_value;
    double max_value;
    double default_value;
};
CLAP_SIZE(clap_param_info, 1320, 1320);
CLAP_OFFSET(clap_param_info, flags, 4, 4);
CLAP_OFFSET(clap_param_info, cookie, 8, 8);
CLAP_OFFSET(clap_param_info, name, 16, 12);
CLAP_OFFSET(clap_param_info, module, 272, 268);
CLAP_OFFSET(clap_param_info, min_value, 1296, 1296);
CLAP_OFFSET(clap_param_info, max_value, 1304, 1304);
CLAP_OFFSET(clap_param_info, default_value, 1312, 1312);

// All on the main thread but flush, which runs on the audio thread while the plug-in is
// active (never beside process) and on the main thread otherwise.
struct clap_plugin_params {
    uint32_t(CLAP_CALL* count)(const clap_plugin* plugin);
    bool(CLAP_CALL* get_info)(const clap_plugin* plugin, uint32_t param_index,
                              clap_param_info* param_info);
    bool(CLAP_CALL* get_value)(const clap_plugin* plugin, clap_id param_id, double* out_value);
    bool(CLAP_CALL* value_to_text)(const clap_plugin* plugin, clap_id param_id, double value,
                                   char* out_buffer, uint32_t out_buffer_capacity);
    bool(CLAP_CALL* text_to_value)(const clap_plugin* plugin, clap_id param_id,
                                   const char* param_value_text, double* out_value);
    void(CLAP_CALL* flush)(const clap_plugin* plugin, const clap_input_events* in,
                           const clap_output_events* out);
};
CLAP_SIZE(clap_plugin_params, 48, 24);

struct clap_host_params {
    void(CLAP_CALL* rescan)(const clap_host* host, uint32_t flags);
    void(CLAP_CALL* clear)(const clap_host* host, clap_id param_id, uint32_t flags);
    // Thread-safe, but not from the audio thread.
    void(CLAP_CALL* request_flush)(const clap_host* host);
};
CLAP_SIZE(clap_host_params, 24, 12);

}  // extern "C"

constexpr const char* CLAP_EXT_PARAMS = "clap.params";

constexpr uint32_t CLAP_PARAM_IS_STEPPED = 1u << 0;
constexpr uint32_t CLAP_PARAM_IS_PERIODIC = 1u << 1;
constexpr uint32_t CLAP_PARAM_IS_HIDDEN = 1u << 2;
constexpr uint32_t CLAP_PARAM_IS_READONLY = 1u << 3;
constexpr uint32_t CLAP_PARAM_IS_BYPASS = 1u << 4;
constexpr uint32_t CLAP_PARAM_IS_AUTOMATABLE = 1u << 5;
constexpr uint32_t CLAP_PARAM_IS_MODULATABLE = 1u << 10;
constexpr uint32_t CLAP_PARAM_REQUIRES_PROCESS = 1u << 15;
constexpr uint32_t CLAP_PARAM_IS_ENUM = 1u << 16;

constexpr uint32_t CLAP_PARAM_RESCAN_VALUES = 1u << 0;
constexpr uint32_t CLAP_PARAM_RESCAN_TEXT = 1u << 1;
constexpr uint32_t CLAP_PARAM_RESCAN_INFO = 1u << 2;
constexpr uint32_t CLAP_PARAM_RESCAN_ALL = 1u << 3;

constexpr uint32_t CLAP_PARAM_CLEAR_ALL = 1u << 0;
constexpr uint32_t CLAP_PARAM_CLEAR_AUTOMATIONS = 1u << 1;
constexpr uint32_t CLAP_PARAM_CLEAR_MODULATIONS = 1u << 2;
