/*
 * Finds and loads the built CLAP files for the tests and supplies the C structs of callbacks that
 * a plug-in calls back into. Each event list or stream stores its own address in ctx, and its
 * captureless lambdas cast that back to reach the object's data. The structs therefore hold
 * pointers into their own object, which has to stay at one address while a plug-in uses them.
 */
#include "tests/clap/clap_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/shared_library.h"
#include "tests/support/test_host.h"

const char* const kPackLibraries[4] = {"Kiv_Balvetta", "Kiv_Lumaphase", "Kiv_Spatiora",
                                       "Kiv_Dualmira"};

std::string clapPath(const std::string& library) {
    return std::string(KIV_DIST_DIR) + "/clap/" + library + ".clap";
}

std::unique_ptr<ClapHostedPlugin> loadClap(const std::string& library,
                                           const HostSettings& settings) {
    std::string error;
    auto plugin = ClapHostedPlugin::load(clapPath(library), settings, error);
    // The failure is recorded without ending the test, and null is returned, so callers check the
    // pointer before using it.
    if (!plugin) ADD_FAILURE() << error;
    return plugin;
}

ClapFile::ClapFile(const std::string& name) {
    std::string why;
    library = openSharedLibrary(clapPath(name), why);
    if (!library) {
        ADD_FAILURE() << why;
        return;
    }
    entry = static_cast<const clap_plugin_entry*>(findLibrarySymbol(library, "clap_entry"));
    if (!entry) ADD_FAILURE() << name << " exports no clap_entry";
}

ClapFile::~ClapFile() {
    // deinit runs only if the test set initialised, and before the library closes, because entry
    // points into that library.
    if (entry && initialised) entry->deinit();
    if (library) closeSharedLibrary(library);
}

EventList::EventList() {
    events.ctx = this;
    events.size = [](const clap_input_events* self) {
        return static_cast<uint32_t>(static_cast<EventList*>(self->ctx)->storage.size());
    };
    events.get = [](const clap_input_events* self, uint32_t index) -> const clap_event_header* {
        auto* list = static_cast<EventList*>(self->ctx);
        // A missing entry still counts in size, so the plug-in meets a null at an index within
        // range.
        if (index >= list->storage.size() || list->absent[index]) return nullptr;
        return reinterpret_cast<const clap_event_header*>(list->storage[index].data());
    };
}

void EventList::value(clap_id id, double value) {
    clap_event_param_value change = {};
    change.header.size = sizeof change;
    change.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
    change.header.type = CLAP_EVENT_PARAM_VALUE;
    change.param_id = id;
    // In CLAP, -1 is the wildcard: the change applies to the whole parameter, not to one note,
    // port, channel or key.
    change.note_id = -1;
    change.port_index = change.channel = change.key = -1;
    change.value = value;
    std::vector<uint8_t> bytes(sizeof change);
    std::memcpy(bytes.data(), &change, sizeof change);
    raw(bytes);
}

void EventList::raw(const std::vector<uint8_t>& bytes) {
    // Rounds up to whole 8-byte words, which aligns the header, then adds eight zeroed ones: 13
    // bytes take 2 + 8 = 10 words.
    std::vector<uint64_t> words((bytes.size() + 7) / 8 + 8);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    storage.push_back(words);
    absent.push_back(false);
}

void EventList::missing() {
    storage.emplace_back(8);
    absent.push_back(true);
}

OutputList::OutputList() {
    events.ctx = this;
    events.try_push = [](const clap_output_events* self, const clap_event_header* event) {
        auto* list = static_cast<OutputList*>(self->ctx);
        if (list->refuse) return false;
        const auto* bytes = reinterpret_cast<const uint8_t*>(event);
        // The event's own size field decides how many bytes are copied.
        list->pushed.emplace_back(bytes, bytes + event->size);
        return true;
    };
}

ByteStream::ByteStream() {
    out.ctx = this;
    out.write = [](const clap_ostream* self, const void* data, uint64_t size) -> int64_t {
        auto* stream = static_cast<ByteStream*>(self->ctx);
        // Reads and writes share this count, which is 1 at the first call, so a failAt of 0 never
        // matches.
        if (++stream->calls == stream->failAt) return -1;
        const size_t taken = std::min<size_t>(size, stream->step);
        const auto* bytes = static_cast<const uint8_t*>(data);
        stream->bytes.insert(stream->bytes.end(), bytes, bytes + taken);
        return static_cast<int64_t>(taken);
    };
    in.ctx = this;
    in.read = [](const clap_istream* self, void* data, uint64_t size) -> int64_t {
        auto* stream = static_cast<ByteStream*>(self->ctx);
        if (++stream->calls == stream->failAt) return -1;
        const size_t left = stream->bytes.size() - stream->readAt;
        // With 10 bytes held and a step of 4, large reads yield 4, 4, 2, then 0 for the end.
        const size_t taken = std::min<size_t>({static_cast<size_t>(size), stream->step, left});
        if (taken) std::memcpy(data, stream->bytes.data() + stream->readAt, taken);
        stream->readAt += taken;
        return static_cast<int64_t>(taken) + (stream->tooMuch && taken ? 1 : 0);
    };
}

ClapBlock::ClapBlock(size_t frames)
    : inLeft(frames), inRight(frames), outLeft(frames), outRight(frames) {
    const StereoBuffer signal = testSignal(frames, 3);
    inLeft = signal.left;
    inRight = signal.right;
    // Pointers are taken after the assignments above, which may replace the vectors' storage.
    inputs[0] = inLeft.data(), inputs[1] = inRight.data();
    outputs[0] = outLeft.data(), outputs[1] = outRight.data();
    input = {};
    input.data32 = inputs;
    input.channel_count = 2;
    output = {};
    output.data32 = outputs;
    output.channel_count = 2;
    process = {};
    process.steady_time = 0;
    process.frames_count = static_cast<uint32_t>(frames);
    process.audio_inputs = &input;
    process.audio_outputs = &output;
    process.audio_inputs_count = 1;
    process.audio_outputs_count = 1;
}
