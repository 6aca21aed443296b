// The check of CLAP's own calls on a plug-in kivhost made with its host record: what hosts
// do that kivhost's plug-in interface does not show (questions about extensions the
// plug-in lacks, activations at the block sizes hosts give, blocks of no frames, parameter
// events through the block, for parameters it has not, flush and reset), and at the strict
// level what no careful host does (calls out of order, malformed events, main-thread calls
// from another thread).
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "clap/clap_audio_ports.h"
#include "clap/clap_params.h"
#include "clap/clap_state.h"
#include "host/clap_plugin.h"
#include "host/validate/audio_buffers.h"
#include "host/validate/checks.h"

namespace {

// Events laid out as a host keeps them: each in bytes of its own, of the size it says
// (or, for malformed ones, of the size it has).
class Events {
  public:
    Events() {
        list.ctx = this;
        list.size = [](const clap_input_events* self) {
            const auto* events = static_cast<const Events*>(self->ctx);
            return static_cast<uint32_t>(events->stored.size()) + events->phantom;
        };
        list.get = [](const clap_input_events* self, uint32_t index) -> const clap_event_header* {
            const auto& stored = static_cast<const Events*>(self->ctx)->stored;
            if (index >= stored.size()) return nullptr;
            return reinterpret_cast<const clap_event_header*>(stored[index].data());
        };
    }
    void value(clap_id id, uint32_t time, double value) {
        clap_event_param_value event = {};
        event.header.size = sizeof event;
        event.header.time = time;
        event.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
        event.header.type = CLAP_EVENT_PARAM_VALUE;
        event.param_id = id;
        event.note_id = -1;
        event.port_index = event.channel = event.key = -1;
        event.value = value;
        add(&event, sizeof event);
    }
    void gesture(clap_id id, uint32_t time, bool begin) {
        clap_event_param_gesture event = {};
        event.header.size = sizeof event;
        event.header.time = time;
        event.header.type = begin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END;
        event.param_id = id;
        add(&event, sizeof event);
    }
    // Bytes as they are, of any size.
    void add(const void* bytes, size_t size) {
        std::vector<uint64_t> storage((size + 7) / 8 + 1, 0);
        std::memcpy(storage.data(), bytes, size);
        stored.push_back(std::move(storage));
    }
    // A list that says it holds more events than it gives.
    void claimMore(uint32_t count) { phantom = count; }
    void clear() {
        stored.clear();
        phantom = 0;
    }
    clap_input_events list;

  private:
    std::vector<std::vector<uint64_t>> stored;
    uint32_t phantom = 0;
};

clap_output_events droppingOutput() {
    clap_output_events out = {};
    out.try_push = [](const clap_output_events*, const clap_event_header*) { return true; };
    return out;
}

// The plug-in's ports as a host lays their buffers out, the channels in guarded buffers.
struct Block {
    Block(const clap_plugin* plugin, int capacity)
        : plugin(plugin), buffers(channelsOf(plugin, true), channelsOf(plugin, false), capacity) {
        for (bool input : {true, false}) {
            const auto* ports = portsOf(plugin);
            const uint32_t count = ports ? ports->count(plugin, input) : 0;
            for (uint32_t p = 0; p < count; ++p) {
                clap_audio_port_info info = {};
                ports->get(plugin, p, input, &info);
                (input ? inputChannels : outputChannels).push_back(info.channel_count);
            }
        }
        inputs.resize(inputChannels.size());
        outputs.resize(outputChannels.size());
    }
    static const clap_plugin_audio_ports* portsOf(const clap_plugin* plugin) {
        return static_cast<const clap_plugin_audio_ports*>(
            plugin->get_extension(plugin, CLAP_EXT_AUDIO_PORTS));
    }
    static int channelsOf(const clap_plugin* plugin, bool input) {
        const auto* ports = portsOf(plugin);
        int channels = 0;
        const uint32_t count = ports ? ports->count(plugin, input) : 0;
        for (uint32_t p = 0; p < count; ++p) {
            clap_audio_port_info info = {};
            if (ports->get(plugin, p, input, &info))
                channels += static_cast<int>(info.channel_count);
        }
        return channels;
    }
    // One process call, judged for the buffers and (where asked) finite output; answers
    // the plug-in's status.
    int32_t run(int frames, const clap_input_events* events, const std::string& values,
                bool finite) {
        buffers.arm(frames);
        float** in = buffers.inputs();
        float** out = buffers.outputs();
        int at = 0;
        for (size_t p = 0; p < inputs.size(); at += static_cast<int>(inputChannels[p++])) {
            inputs[p] = {};
            inputs[p].data32 = in + at;
            inputs[p].channel_count = inputChannels[p];
        }
        at = 0;
        for (size_t p = 0; p < outputs.size(); at += static_cast<int>(outputChannels[p++])) {
            outputs[p] = {};
            outputs[p].data32 = out + at;
            outputs[p].channel_count = outputChannels[p];
        }
        clap_output_events dropped = droppingOutput();
        clap_process call = {};
        call.steady_time = steadyTime;
        call.frames_count = static_cast<uint32_t>(frames);
        call.audio_inputs = inputs.data();
        call.audio_outputs = outputs.data();
        call.audio_inputs_count = static_cast<uint32_t>(inputs.size());
        call.audio_outputs_count = static_cast<uint32_t>(outputs.size());
        call.in_events = events ? events : &empty.list;
        call.out_events = &dropped;
        during("process() of " + std::to_string(frames) + " frames", values);
        const int32_t status = plugin->process(plugin, &call);
        steadyTime += frames;
        const std::string damage = buffers.damage(frames);
        if (!damage.empty()) failCheck("process() wrote outside its buffers: " + damage);
        if (finite && status != CLAP_PROCESS_ERROR) {
            const std::string bad = buffers.nonFinite(frames);
            if (!bad.empty()) failCheck("process() gave non-finite output: " + bad);
        }
        return status;
    }
    const clap_plugin* plugin;
    ChannelBuffers buffers;
    std::vector<uint32_t> inputChannels, outputChannels;
    std::vector<clap_audio_buffer> inputs, outputs;
    Events empty;
    int64_t steadyTime = 0;
};

std::unique_ptr<ClapHostedPlugin> made(const ValidateContext& context) {
    std::string error;
    during("create_plugin and init");
    auto hosted = ClapHostedPlugin::load(context.plugin, HostSettings(), error);
    if (!hosted) failCheck(error);
    return hosted;
}

void activate(const clap_plugin* plugin, double rate, uint32_t fewest, uint32_t most) {
    const std::string values = number(rate) + " Hz, blocks of " + std::to_string(fewest) + " to " +
                               std::to_string(most) + " frames";
    during("activate()", values);
    expect(plugin->activate(plugin, rate, fewest, most), "activate() refused " + values);
    during("start_processing()", values);
    expect(plugin->start_processing(plugin), "start_processing() refused after " + values);
}

void deactivate(const clap_plugin* plugin, const std::string& values) {
    during("stop_processing()", values);
    plugin->stop_processing(plugin);
    during("deactivate()", values);
    plugin->deactivate(plugin);
}

}  // namespace

void checkClapCalls(const ValidateContext& context) {
    auto hosted = made(context);
    const clap_plugin* plugin = hosted->plugin();
    std::mt19937 random(context.seed);
    const auto* params =
        static_cast<const clap_plugin_params*>(plugin->get_extension(plugin, CLAP_EXT_PARAMS));
    std::vector<clap_param_info> infos;
    std::vector<clap_id> ids;
    for (uint32_t i = 0; params && i < params->count(plugin); ++i) {
        clap_param_info info = {};
        if (params->get_info(plugin, i, &info)) infos.push_back(info), ids.push_back(info.id);
    }
    // A parameter's middle value, a whole one for a stepped parameter.
    auto middle = [](const clap_param_info& info) {
        const double mid = (info.min_value + info.max_value) / 2;
        return (info.flags & CLAP_PARAM_IS_STEPPED) ? std::floor(mid) : mid;
    };

    // Hosts ask every plug-in for the extensions they know, which it may not have.
    for (const char* id : {"urn:kivhost:validate/no-such-extension", "", "clap.unknown",
                           "clap.note-ports", "clap.render", "clap.thread-pool"}) {
        during("get_extension()", std::string("\"") + id + "\"");
        const void* table = plugin->get_extension(plugin, id);
        if (std::strncmp(id, "clap.", 5) != 0 || std::strcmp(id, "clap.unknown") == 0)
            expect(!table, std::string("get_extension() answered a table for \"") + id + "\"");
    }

    // Activations at the block sizes hosts give, blocks of no frames among the others, and
    // parameter events through the block.
    struct Activation {
        double rate;
        uint32_t fewest, most;
    };
    const Activation activations[] = {
        {44100, 1, 512}, {48000, 32, 32}, {96000, 1, 4096}, {8000, 1, 64}, {384000, 64, 2048}};
    Events events;
    for (const Activation& a : activations) {
        activate(plugin, a.rate, a.fewest, a.most);
        const std::string values = number(a.rate) + " Hz, blocks of " + std::to_string(a.fewest) +
                                   " to " + std::to_string(a.most);
        Block block(plugin, static_cast<int>(a.most));
        for (int round = 0; round < 8; ++round) {
            const uint32_t frames =
                a.fewest + static_cast<uint32_t>(random() % (a.most - a.fewest + 1));
            events.clear();
            for (const clap_param_info& info : infos) {
                events.value(info.id, 0, info.min_value);
                events.value(info.id, frames / 2, info.max_value);
                events.value(info.id, frames - 1, middle(info));
            }
            block.buffers.fillInputs(random);
            block.run(static_cast<int>(frames), &events.list,
                      values + ", a value for every parameter at frames 0, half way and last",
                      true);
        }
        // A block of no frames (a flush of the events), then one of a host's stale
        // automation: a parameter the plug-in has not.
        events.clear();
        if (!infos.empty()) events.value(infos.front().id, 0, middle(infos.front()));
        block.run(0, &events.list, values + ", a value event in a block of no frames", true);
        events.clear();
        events.value(0x7fff1234u, 0, 0.5);
        events.gesture(0x7fff1234u, 0, true);
        events.gesture(0x7fff1234u, 0, false);
        block.run(static_cast<int>(a.fewest), &events.list,
                  values + ", events for a parameter id the plug-in has not", true);
        during("reset()", values);
        plugin->reset(plugin);
        block.run(static_cast<int>(a.most), nullptr, values + ", after reset()", true);
        deactivate(plugin, values);
    }
    // flush while not active, as hosts hand changes to a plug-in that does not process.
    if (params && params->flush && !ids.empty()) {
        events.clear();
        events.value(infos.front().id, 0, middle(infos.front()));
        clap_output_events dropped = droppingOutput();
        during("params flush()", "while not active, a value for the first parameter");
        params->flush(plugin, &events.list, &dropped);
    }
    if (!context.strict) {
        during("destroy()");
        return;
    }

    // What no careful host does; refusals are right, what is judged is that the plug-in
    // survives, keeps to its buffers and works properly afterwards.
    {
        Block block(plugin, 512);
        block.buffers.fillInputs(random);
        block.run(256, nullptr, "before activate()", false);
        during("start_processing()", "before activate()");
        if (plugin->start_processing(plugin)) plugin->stop_processing(plugin);
        during("stop_processing(), deactivate() and reset()", "before activate()");
        plugin->stop_processing(plugin);
        plugin->deactivate(plugin);
        during("activate() twice", "44100 Hz, blocks of 1 to 512");
        expect(plugin->activate(plugin, 44100.0, 1, 512), "activate() refused 44100 Hz");
        plugin->activate(plugin, 44100.0, 1, 512);
        block.run(256, nullptr, "activated twice, not started", false);
        during("start_processing() twice", "44100 Hz");
        plugin->start_processing(plugin);
        plugin->start_processing(plugin);
        for (double odd :
             {0.0, -44100.0, static_cast<double>(NAN), static_cast<double>(INFINITY)}) {
            during("activate() while active", number(odd) + " Hz");
            plugin->activate(plugin, odd, 1, 512);
        }
        // Malformed events: sizes below a header's and an event's, unknown spaces and
        // types, a list that claims more than it gives.
        events.clear();
        clap_event_param_value value = {};
        value.header.size = sizeof value;
        value.header.type = CLAP_EVENT_PARAM_VALUE;
        value.param_id = ids.empty() ? 0 : ids.front();
        value.value = 0.5;
        for (uint32_t size : {0u, 4u, 8u, 16u, 24u, 40u}) {
            clap_event_param_value cut = value;
            cut.header.size = size;
            events.add(&cut, size < sizeof cut ? size : sizeof cut);
        }
        clap_event_param_value other = value;
        other.header.space_id = 0x4b69;
        events.add(&other, sizeof other);
        other = value;
        other.header.type = 0xfff0;
        events.add(&other, sizeof other);
        other = value;
        other.header.time = 100000;  // beyond the block
        events.add(&other, sizeof other);
        other = value;
        other.value = NAN;
        events.add(&other, sizeof other);
        events.claimMore(5);
        block.run(256, &events.list,
                  "malformed events: cut short, of another space and type, "
                  "beyond the block, NaN, and a list that claims 5 more",
                  false);
        deactivate(plugin, "after the careless calls");
        deactivate(plugin, "a second time");
        activate(plugin, 48000.0, 1, 512);
        block.run(512, nullptr, "a proper activation after the careless calls", true);
        deactivate(plugin, "at the end");
    }
    // Main-thread calls from another thread, which the plug-in may refuse.
    {
        const auto* state =
            static_cast<const clap_plugin_state*>(plugin->get_extension(plugin, CLAP_EXT_STATE));
        during("main-thread calls from another thread",
               "get_value, get_info, value_to_text, state save, activate");
        std::thread other([&] {
            double got = 0;
            clap_param_info info = {};
            char text[64];
            for (clap_id id : ids) {
                params->get_value(plugin, id, &got);
                params->value_to_text(plugin, id, 0.5, text, sizeof text);
            }
            if (params) params->get_info(plugin, 0, &info);
            if (state) {
                clap_ostream out = {nullptr, [](const clap_ostream*, const void*, uint64_t size) {
                                        return static_cast<int64_t>(size);
                                    }};
                state->save(plugin, &out);
            }
            if (plugin->activate(plugin, 44100.0, 1, 512)) plugin->deactivate(plugin);
        });
        other.join();
        during("get_extension()", "a null id");
        plugin->get_extension(plugin, nullptr);
    }
    during("destroy()");
}
