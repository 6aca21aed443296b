// An ALSA sequencer with no one on it, preloaded into Qtractor by the Qtractor test.
// Qtractor's engine starts only when it can open the ALSA sequencer (/dev/snd/seq) for its
// MIDI side, and a machine without sound hardware or the sequencer's kernel module (a CI
// container) has none. The test plays audio alone, through JACK; this library answers the
// sequencer calls Qtractor makes as an empty sequencer would: it opens, makes ports and a
// queue, never delivers an event and knows no other client. Qtractor's audio engine, tracks,
// plug-ins and mixing stay its own.
//
// The calls are declared here with the C types of their arguments (pointers to the
// library's opaque records as void*); each record Qtractor sizes through a _sizeof call is
// one of ours, read and written only by the calls below.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace {

struct Record {
    int client = 0, port = 0, index = 0;
    unsigned capability = 0;
    char name[64] = {};
    unsigned char address[2] = {};
};

Record* record(void* info) {
    return static_cast<Record*>(info);
}
const Record* record(const void* info) {
    return static_cast<const Record*>(info);
}

// The sequencer's handle, and a pipe whose read end is its poll descriptor: it never
// becomes readable, so Qtractor's MIDI input thread waits out its poll time and finds
// nothing.
char handle;
int events[2] = {-1, -1};

}  // namespace

extern "C" {

int snd_seq_open(void** seq, const char*, int, int) {
    if (events[0] < 0 && pipe(events) != 0) return -errno;
    *seq = &handle;
    return 0;
}
int snd_seq_close(void*) {
    return 0;
}
int snd_seq_client_id(void*) {
    return 128;  // the first number the kernel gives a user client
}
int snd_seq_set_client_name(void*, const char*) {
    return 0;
}
int snd_seq_poll_descriptors_count(void*, short) {
    return 1;
}
int snd_seq_poll_descriptors(void*, pollfd* descriptors, unsigned int space, short wanted) {
    if (space == 0) return 0;
    descriptors[0] = {events[0], wanted, 0};
    return 1;
}

// Ports and the queue.
int snd_seq_create_simple_port(void*, const char*, unsigned int, unsigned int) {
    static int next = 0;
    return next++;
}
int snd_seq_delete_simple_port(void*, int) {
    return 0;
}
int snd_seq_alloc_queue(void*) {
    return 0;
}
int snd_seq_free_queue(void*, int) {
    return 0;
}
int snd_seq_control_queue(void*, int, int, int, void*) {
    return 0;
}
int snd_seq_get_queue_status(void*, int, void*) {
    return 0;
}
int snd_seq_get_queue_tempo(void*, int, void*) {
    return 0;
}
int snd_seq_set_queue_tempo(void*, int, void*) {
    return 0;
}
int snd_seq_set_queue_timer(void*, int, void*) {
    return 0;
}
int snd_seq_get_port_info(void*, int, void*) {
    return 0;
}
int snd_seq_set_port_info(void*, int, void*) {
    return 0;
}

// Events: none arrive; what is sent goes nowhere.
int snd_seq_event_input(void*, void** event) {
    *event = nullptr;
    return -EAGAIN;
}
int snd_seq_event_input_pending(void*, int) {
    return 0;
}
int snd_seq_event_output(void*, void*) {
    return 0;
}
int snd_seq_event_output_direct(void*, void*) {
    return 0;
}
int snd_seq_free_event(void*) {
    return 0;
}
int snd_seq_drain_output(void*) {
    return 0;
}
int snd_seq_drop_input(void*) {
    return 0;
}
int snd_seq_drop_output(void*) {
    return 0;
}
int snd_seq_remove_events(void*, void*) {
    return 0;
}

// No other client or port, and no subscription can be made.
int snd_seq_get_any_client_info(void*, int, void*) {
    return -ENOENT;
}
int snd_seq_get_any_port_info(void*, int, int, void*) {
    return -ENOENT;
}
int snd_seq_query_next_client(void*, void*) {
    return -ENOENT;
}
int snd_seq_query_next_port(void*, void*) {
    return -ENOENT;
}
int snd_seq_query_port_subscribers(void*, void*) {
    return -ENOENT;
}
int snd_seq_subscribe_port(void*, void*) {
    return -ENOENT;
}
int snd_seq_unsubscribe_port(void*, void*) {
    return -ENOENT;
}

// The records.
size_t snd_seq_client_info_sizeof() {
    return sizeof(Record);
}
int snd_seq_client_info_get_client(const void* info) {
    return record(info)->client;
}
const char* snd_seq_client_info_get_name(void* info) {
    return record(info)->name;
}
void snd_seq_client_info_set_client(void* info, int client) {
    record(info)->client = client;
}
size_t snd_seq_port_info_sizeof() {
    return sizeof(Record);
}
unsigned int snd_seq_port_info_get_capability(const void* info) {
    return record(info)->capability;
}
const char* snd_seq_port_info_get_name(const void* info) {
    return record(info)->name;
}
int snd_seq_port_info_get_port(const void* info) {
    return record(info)->port;
}
void snd_seq_port_info_set_client(void* info, int client) {
    record(info)->client = client;
}
void snd_seq_port_info_set_port(void* info, int port) {
    record(info)->port = port;
}
void snd_seq_port_info_set_timestamp_queue(void*, int) {}
void snd_seq_port_info_set_timestamp_real(void*, int) {}
void snd_seq_port_info_set_timestamping(void*, int) {}
size_t snd_seq_port_subscribe_sizeof() {
    return sizeof(Record);
}
void snd_seq_port_subscribe_set_dest(void*, const void*) {}
void snd_seq_port_subscribe_set_sender(void*, const void*) {}
size_t snd_seq_query_subscribe_sizeof() {
    return sizeof(Record);
}
const void* snd_seq_query_subscribe_get_addr(const void* info) {
    return record(info)->address;
}
int snd_seq_query_subscribe_get_index(const void* info) {
    return record(info)->index;
}
void snd_seq_query_subscribe_set_index(void* info, int index) {
    record(info)->index = index;
}
void snd_seq_query_subscribe_set_root(void*, const void*) {}
void snd_seq_query_subscribe_set_type(void*, int) {}
size_t snd_seq_queue_status_sizeof() {
    return sizeof(Record);
}
unsigned int snd_seq_queue_status_get_tick_time(const void*) {
    return 0;
}
size_t snd_seq_queue_tempo_sizeof() {
    return sizeof(Record);
}
// A skew equal to its base: the queue runs at its tempo.
unsigned int snd_seq_queue_tempo_get_skew(const void*) {
    return 0x10000;
}
unsigned int snd_seq_queue_tempo_get_skew_base(const void*) {
    return 0x10000;
}
void snd_seq_queue_tempo_set_ppq(void*, int) {}
void snd_seq_queue_tempo_set_skew(void*, unsigned int) {}
void snd_seq_queue_tempo_set_tempo(void*, unsigned int) {}
size_t snd_seq_queue_timer_sizeof() {
    return sizeof(Record);
}
void snd_seq_queue_timer_set_id(void*, const void*) {}
void snd_seq_queue_timer_set_type(void*, int) {}
size_t snd_seq_remove_events_sizeof() {
    return sizeof(Record);
}
void snd_seq_remove_events_set_channel(void*, int) {}
void snd_seq_remove_events_set_condition(void*, unsigned int) {}
void snd_seq_remove_events_set_queue(void*, int) {}
void snd_seq_remove_events_set_tag(void*, int) {}
void snd_seq_remove_events_set_time(void*, const void*) {}

}  // extern "C"
