// The audio-ports extension: the plug-in's audio inputs and outputs, asked while it is
// not active, on the main thread.
#pragma once

#include "clap/clap_plugin.h"

extern "C" {

struct clap_audio_port_info {
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t flags;
    uint32_t channel_count;
    const char* port_type;  // "stereo", "mono"; null or empty: unspecified
    clap_id in_place_pair;  // the port whose buffers the host may share, or CLAP_INVALID_ID
};
CLAP_SIZE(clap_audio_port_info, 288, 276);
CLAP_OFFSET(clap_audio_port_info, name, 4, 4);
CLAP_OFFSET(clap_audio_port_info, flags, 260, 260);
CLAP_OFFSET(clap_audio_port_info, channel_count, 264, 264);
CLAP_OFFSET(clap_audio_port_info, port_type, 272, 268);
CLAP_OFFSET(clap_audio_port_info, in_place_pair, 280, 272);

struct clap_plugin_audio_ports {
    uint32_t(CLAP_CALL* count)(const clap_plugin* plugin, bool is_input);
    bool(CLAP_CALL* get)(const clap_plugin* plugin, uint32_t index, bool is_input,
                         clap_audio_port_info* info);
};
CLAP_SIZE(clap_plugin_audio_ports, 16, 8);

}  // extern "C"

constexpr const char* CLAP_EXT_AUDIO_PORTS = "clap.audio-ports";
constexpr const char* CLAP_PORT_STEREO = "stereo";
constexpr const char* CLAP_PORT_MONO = "mono";

constexpr uint32_t CLAP_AUDIO_PORT_IS_MAIN = 1u << 0;
constexpr uint32_t CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1u << 1;
constexpr uint32_t CLAP_AUDIO_PORT_PREFERS_64BITS = 1u << 2;
constexpr uint32_t CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1u << 3;
