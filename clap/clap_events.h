// Events as the host hands them to process and flush, and as the plug-in sends them back:
// a common header, the parameter value and gesture events an effect uses, and the lists.
#pragma once

#include "clap/clap_abi.h"

extern "C" {

struct clap_event_header {
    uint32_t size;  // of the whole event, header included
    uint32_t time;  // frame offset in the block
    uint16_t space_id;
    uint16_t type;
    uint32_t flags;
};
CLAP_SIZE(clap_event_header, 16, 16);
CLAP_OFFSET(clap_event_header, time, 4, 4);
CLAP_OFFSET(clap_event_header, space_id, 8, 8);
CLAP_OFFSET(clap_event_header, type, 10, 10);
CLAP_OFFSET(clap_event_header, flags, 12, 12);

// A parameter's new plain value; note_id, port_index, channel and key are -1 for a change
// that applies everywhere.
struct clap_event_param_value {
    clap_event_header header;
    clap_id param_id;
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
};
CLAP_SIZE(clap_event_param_value, 56, 48);
CLAP_OFFSET(clap_event_param_value, param_id, 16, 16);
CLAP_OFFSET(clap_event_param_value, cookie, 24, 20);
CLAP_OFFSET(clap_event_param_value, note_id, 32, 24);
CLAP_OFFSET(clap_event_param_value, port_index, 36, 28);
CLAP_OFFSET(clap_event_param_value, channel, 38, 30);
CLAP_OFFSET(clap_event_param_value, key, 40, 32);
CLAP_OFFSET(clap_event_param_value, value, 48, 40);

struct clap_event_param_gesture {
    clap_event_header header;
    clap_id param_id;
};
CLAP_SIZE(clap_event_param_gesture, 20, 20);
CLAP_OFFSET(clap_event_param_gesture, param_id, 16, 16);

// Sorted by time; the list owns its events.
struct clap_input_events {
    void* ctx;
    uint32_t(CLAP_CALL* size)(const clap_input_events* list);
    const clap_event_header*(CLAP_CALL* get)(const clap_input_events* list, uint32_t index);
};
CLAP_SIZE(clap_input_events, 24, 12);
CLAP_OFFSET(clap_input_events, size, 8, 4);
CLAP_OFFSET(clap_input_events, get, 16, 8);

// The host copies each event pushed; false when it could not take it.
struct clap_output_events {
    void* ctx;
    bool(CLAP_CALL* try_push)(const clap_output_events* list, const clap_event_header* event);
};
CLAP_SIZE(clap_output_events, 16, 8);
CLAP_OFFSET(clap_output_events, try_push, 8, 4);

}  // extern "C"

constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

constexpr uint32_t CLAP_EVENT_IS_LIVE = 1u << 0;
constexpr uint32_t CLAP_EVENT_DONT_RECORD = 1u << 1;

// The core event types an effect without note ports meets (the others it ignores).
constexpr uint16_t CLAP_EVENT_PARAM_VALUE = 5;
constexpr uint16_t CLAP_EVENT_PARAM_MOD = 6;
constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_BEGIN = 7;
constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_END = 8;
constexpr uint16_t CLAP_EVENT_TRANSPORT = 9;
