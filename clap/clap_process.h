// One block of processing: the audio buffers of each port and the events of the block.
#pragma once

#include "clap/clap_abi.h"
#include "clap/clap_events.h"

extern "C" {

// One port's channels: data32 or data64 is set (32-bit samples always unless the port
// says it takes 64). Bit i of constant_mask: channel i holds one value (a hint).
struct clap_audio_buffer {
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    uint64_t constant_mask;
};
CLAP_SIZE(clap_audio_buffer, 32, 24);
CLAP_OFFSET(clap_audio_buffer, data64, 8, 4);
CLAP_OFFSET(clap_audio_buffer, channel_count, 16, 8);
CLAP_OFFSET(clap_audio_buffer, latency, 20, 12);
CLAP_OFFSET(clap_audio_buffer, constant_mask, 24, 16);

struct clap_event_transport;

// Valid only during the call; as many buffers as audio-ports reports, in port order.
struct clap_process {
    int64_t steady_time;  // -1 where the host has no sample counter
    uint32_t frames_count;
    const clap_event_transport* transport;  // null: a free-running host
    const clap_audio_buffer* audio_inputs;
    clap_audio_buffer* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events* in_events;
    const clap_output_events* out_events;
};
CLAP_SIZE(clap_process, 64, 40);
CLAP_OFFSET(clap_process, frames_count, 8, 8);
CLAP_OFFSET(clap_process, transport, 16, 12);
CLAP_OFFSET(clap_process, audio_inputs, 24, 16);
CLAP_OFFSET(clap_process, audio_outputs, 32, 20);
CLAP_OFFSET(clap_process, audio_inputs_count, 40, 24);
CLAP_OFFSET(clap_process, audio_outputs_count, 44, 28);
CLAP_OFFSET(clap_process, in_events, 48, 32);
CLAP_OFFSET(clap_process, out_events, 56, 36);

}  // extern "C"

// What process answers.
constexpr int32_t CLAP_PROCESS_ERROR = 0;  // the outputs are discarded
constexpr int32_t CLAP_PROCESS_CONTINUE = 1;
constexpr int32_t CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2;
constexpr int32_t CLAP_PROCESS_TAIL = 3;
constexpr int32_t CLAP_PROCESS_SLEEP = 4;
