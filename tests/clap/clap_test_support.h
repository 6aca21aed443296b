// The built CLAP files as the CLAP tests load them: through kivhost's CLAP host, or their
// entry alone for the factory-level calls; and the event lists and streams a host hands
// a plug-in, built from plain data.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "clap/clap_entry.h"
#include "clap/clap_events.h"
#include "clap/clap_state.h"
#include "host/clap_plugin.h"

extern const char* const kPackLibraries[4];

// dist/<platform>/clap/<library>.clap of this build.
std::string clapPath(const std::string& library);

// Loaded as kivhost loads it, initialised but not active; a failure is reported.
std::unique_ptr<ClapHostedPlugin> loadClap(const std::string& library,
                                           const HostSettings& settings = HostSettings());

// A .clap file opened with its entry found, initialised for the object's life.
class ClapFile {
  public:
    explicit ClapFile(const std::string& library);
    ~ClapFile();
    ClapFile(const ClapFile&) = delete;
    ClapFile& operator=(const ClapFile&) = delete;

    const clap_plugin_entry* entry = nullptr;
    bool initialised = false;

  private:
    void* library = nullptr;
};

// Events a block or flush hands the plug-in, in the order given.
class EventList {
  public:
    EventList();
    // A value change of the parameter (id), well made.
    void value(clap_id id, double value);
    // Any bytes as an event: its header says what it is.
    void raw(const std::vector<uint8_t>& bytes);
    // An entry that get answers with null.
    void missing();
    const clap_input_events* list() const { return &events; }

  private:
    clap_input_events events;
    std::vector<std::vector<uint64_t>> storage;  // 8-aligned
    std::vector<bool> absent;
};

// What the plug-in pushes, copied.
class OutputList {
  public:
    OutputList();
    const clap_output_events* list() const { return &events; }
    std::vector<std::vector<uint8_t>> pushed;
    bool refuse = false;

  private:
    clap_output_events events;
};

// A stream over bytes: writes append, reads take from the front, each at most step bytes
// a call; failAt: the call that answers -1 (counting from 1; 0: none); tooMuch: reads
// claim one byte more than asked.
struct ByteStream {
    ByteStream();
    std::vector<uint8_t> bytes;
    size_t readAt = 0;
    size_t step = 1 << 20;
    int failAt = 0;
    bool tooMuch = false;
    int calls = 0;
    clap_ostream out;
    clap_istream in;
};

// A stereo block of frames through a raw clap_process.
struct ClapBlock {
    explicit ClapBlock(size_t frames);
    clap_process process;
    std::vector<float> inLeft, inRight, outLeft, outRight;
    float* inputs[2];
    float* outputs[2];
    clap_audio_buffer input, output;
};
