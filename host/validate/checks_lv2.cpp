// The check of LV2's own calls: what hosts do that kivhost's plug-in interface does not
// show (instantiation at the ends of the rates, with no more than the features the plug-in
// requires, run() of no frames, questions about extensions it lacks), and at the strict
// level what no careful host does (no feature list at all, features without their data, no
// bundle path, run() before activate()).
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <vector>

#include "host/lv2_world.h"
#include "host/validate/audio_buffers.h"
#include "host/validate/checks.h"

namespace {

// URIs as numbers for the instances made here.
class Urids {
  public:
    Urids() {
        map.handle = this;
        map.map = [](LV2_URID_Map_Handle handle, const char* uri) {
            return static_cast<Urids*>(handle)->idOf(uri);
        };
        unmap.handle = this;
        unmap.unmap = [](LV2_URID_Unmap_Handle handle, LV2_URID id) {
            return static_cast<Urids*>(handle)->uriOf(id);
        };
    }
    LV2_URID idOf(const char* uri) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!uri) return 0;
        for (size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri) return static_cast<LV2_URID>(i + 1);
        uris.emplace_back(uri);
        return static_cast<LV2_URID>(uris.size());
    }
    const char* uriOf(LV2_URID id) {
        std::lock_guard<std::mutex> lock(mutex);
        return id >= 1 && id <= uris.size() ? uris[id - 1].c_str() : nullptr;
    }
    LV2_URID_Map map;
    LV2_URID_Unmap unmap;

  private:
    std::mutex mutex;
    std::deque<std::string> uris;
};

enum class Kind { audioIn, audioOut, control, controlOut, cv, atomIn, atomOut, other };

// The plug-in as a raw LV2 host sees it: its descriptor (kept loaded by one instance of
// lilv's) and its ports.
struct RawPlugin {
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* anchor = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
    std::string bundle;
    std::vector<Kind> kinds;
    std::vector<float> defaults;
    std::vector<std::string> required;
    Urids urids;
    LV2_Feature mapFeature{LV2_URID__map, &urids.map};
    LV2_Feature unmapFeature{LV2_URID__unmap, &urids.unmap};

    ~RawPlugin() {
        if (anchor) lilv_instance_free(anchor);
        if (world) lilv_world_free(world);
    }
    int count(Kind kind) const {
        int n = 0;
        for (Kind k : kinds) n += k == kind;
        return n;
    }
};

void openRaw(const ValidateContext& context, RawPlugin& raw) {
    raw.world = lilv_world_new();
    std::string error;
    during("finding the plug-in through lilv");
    raw.plugin = findLv2Plugin(raw.world, context.plugin, error);
    if (!raw.plugin) failCheck(error);
    char* bundle =
        lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_bundle_uri(raw.plugin)), nullptr);
    raw.bundle = bundle ? bundle : "";
    lilv_free(bundle);
    LilvNodes* required = lilv_plugin_get_required_features(raw.plugin);
    LILV_FOREACH(nodes, i, required)
    raw.required.push_back(lilv_node_as_uri(lilv_nodes_get(required, i)));
    lilv_nodes_free(required);
    const LV2_Feature* all[] = {&raw.mapFeature, &raw.unmapFeature, nullptr};
    during("instantiate()", "44100 Hz, with urid:map and urid:unmap, to load the binary");
    raw.anchor = lilv_plugin_instantiate(raw.plugin, 44100.0, all);
    if (!raw.anchor) failCheck("the plug-in could not be instantiated at 44100 Hz");
    raw.descriptor = lilv_instance_get_descriptor(raw.anchor);

    LilvNode* audio = lilv_new_uri(raw.world, LV2_CORE__AudioPort);
    LilvNode* control = lilv_new_uri(raw.world, LV2_CORE__ControlPort);
    LilvNode* cv = lilv_new_uri(raw.world, LV2_CORE__CVPort);
    LilvNode* atom = lilv_new_uri(raw.world, LV2_ATOM__AtomPort);
    LilvNode* input = lilv_new_uri(raw.world, LV2_CORE__InputPort);
    const uint32_t ports = lilv_plugin_get_num_ports(raw.plugin);
    for (uint32_t p = 0; p < ports; ++p) {
        const LilvPort* port = lilv_plugin_get_port_by_index(raw.plugin, p);
        const bool in = lilv_port_is_a(raw.plugin, port, input);
        Kind kind = Kind::other;
        float value = 0.0f;
        if (lilv_port_is_a(raw.plugin, port, audio)) {
            kind = in ? Kind::audioIn : Kind::audioOut;
        } else if (lilv_port_is_a(raw.plugin, port, control)) {
            kind = in ? Kind::control : Kind::controlOut;
            LilvNode *byDefault = nullptr, *low = nullptr, *high = nullptr;
            lilv_port_get_range(raw.plugin, port, &byDefault, &low, &high);
            value = byDefault ? lilv_node_as_float(byDefault) : low ? lilv_node_as_float(low) : 0;
            lilv_node_free(byDefault), lilv_node_free(low), lilv_node_free(high);
        } else if (lilv_port_is_a(raw.plugin, port, cv)) {
            kind = Kind::cv;
        } else if (lilv_port_is_a(raw.plugin, port, atom)) {
            kind = in ? Kind::atomIn : Kind::atomOut;
        }
        raw.kinds.push_back(kind);
        raw.defaults.push_back(value);
    }
    for (LilvNode* node : {audio, control, cv, atom, input}) lilv_node_free(node);
}

// What a plug-in gets from the host for one instance: buffers for every port.
struct Connections {
    explicit Connections(RawPlugin& raw, int capacity)
        : raw(raw),
          buffers(raw.count(Kind::audioIn), raw.count(Kind::audioOut), capacity),
          controls(raw.defaults),
          cv(static_cast<size_t>(capacity > 0 ? capacity : 1)) {
        for (size_t p = 0; p < raw.kinds.size(); ++p)
            if (raw.kinds[p] == Kind::atomIn || raw.kinds[p] == Kind::atomOut)
                atoms.emplace_back(8192 / sizeof(uint64_t));
    }
    // Connects every port, the audio ones to the buffers' current channels.
    void connect(const LV2_Descriptor* descriptor, LV2_Handle handle) {
        int in = 0, out = 0;
        size_t atom = 0;
        float** inputs = buffers.inputs();
        float** outputs = buffers.outputs();
        for (size_t p = 0; p < raw.kinds.size(); ++p) {
            void* data = nullptr;
            switch (raw.kinds[p]) {
                case Kind::audioIn:
                    data = inputs[in++];
                    break;
                case Kind::audioOut:
                    data = outputs[out++];
                    break;
                case Kind::control:
                case Kind::controlOut:
                    data = &controls[p];
                    break;
                case Kind::cv:
                    data = cv.data();
                    break;
                case Kind::atomIn:
                case Kind::atomOut: {
                    auto* header = reinterpret_cast<LV2_Atom*>(atoms[atom].data());
                    if (raw.kinds[p] == Kind::atomIn) {
                        header->size = sizeof(LV2_Atom_Sequence_Body);
                        header->type = raw.urids.idOf(LV2_ATOM__Sequence);
                        std::memset(header + 1, 0, sizeof(LV2_Atom_Sequence_Body));
                    } else {
                        header->size = static_cast<uint32_t>(8192 - sizeof(LV2_Atom));
                        header->type = 0;
                    }
                    data = atoms[atom++].data();
                    break;
                }
                default:
                    break;
            }
            descriptor->connect_port(handle, static_cast<uint32_t>(p), data);
        }
    }
    RawPlugin& raw;
    ChannelBuffers buffers;
    std::vector<float> controls, cv;
    std::vector<std::vector<uint64_t>> atoms;
};

// One run() in guarded buffers, judged as every block is.
void runBlock(RawPlugin& raw, LV2_Handle handle, Connections& connections, int frames,
              const std::string& values, bool finite) {
    connections.buffers.arm(frames);
    connections.connect(raw.descriptor, handle);
    during("run() of " + std::to_string(frames) + " frames", values);
    raw.descriptor->run(handle, static_cast<uint32_t>(frames));
    const std::string damage = connections.buffers.damage(frames);
    if (!damage.empty()) failCheck("run() wrote outside its buffers: " + damage);
    if (finite) {
        const std::string bad = connections.buffers.nonFinite(frames);
        if (!bad.empty()) failCheck("run() gave non-finite output: " + bad);
    }
}

// An instance made by calling the descriptor itself; null where the plug-in refused.
LV2_Handle make(RawPlugin& raw, double rate, const char* bundle, const LV2_Feature* const* features,
                const std::string& values) {
    during("instantiate()", values);
    return raw.descriptor->instantiate(raw.descriptor, rate, bundle, features);
}

// A life of an instance: activated, blocks of the lengths given, with 0-frame runs at the
// start, between and at the end, deactivated and freed.
void live(RawPlugin& raw, LV2_Handle handle, const std::vector<int>& blocks,
          const std::string& values, bool finite, bool runFirst = false) {
    int capacity = 1;
    for (int frames : blocks) capacity = frames > capacity ? frames : capacity;
    Connections connections(raw, capacity);
    connections.connect(raw.descriptor, handle);
    std::mt19937 random(1);
    if (runFirst) {
        connections.buffers.fillInputs(random);
        runBlock(raw, handle, connections, blocks.front(), values + ", before activate()", false);
    }
    during("activate()", values);
    if (raw.descriptor->activate) raw.descriptor->activate(handle);
    runBlock(raw, handle, connections, 0, values + ", right after activate()", finite);
    for (int frames : blocks) {
        connections.buffers.fillInputs(random);
        runBlock(raw, handle, connections, frames, values, finite);
        runBlock(raw, handle, connections, 0,
                 values + ", after a block of " + std::to_string(frames), finite);
    }
    during("deactivate()", values);
    if (raw.descriptor->deactivate) raw.descriptor->deactivate(handle);
    during("cleanup()", values);
    raw.descriptor->cleanup(handle);
}

}  // namespace

void checkLv2Calls(const ValidateContext& context) {
    RawPlugin raw;
    openRaw(context, raw);
    const std::string bundle = raw.bundle;
    // What a host gives a plug-in that asks for nothing more: urid:map where it requires
    // it (kivhost's LV2 backend knows no feature beyond those it lists).
    std::vector<const LV2_Feature*> minimal;
    for (const std::string& uri : raw.required) {
        if (uri == LV2_URID__map)
            minimal.push_back(&raw.mapFeature);
        else if (uri == LV2_URID__unmap)
            minimal.push_back(&raw.unmapFeature);
    }
    minimal.push_back(nullptr);
    const LV2_Feature* usual[] = {&raw.mapFeature, &raw.unmapFeature, nullptr};

    // The ends of the rates hosts use, with the usual features and with the fewest.
    for (double rate : {8000.0, 384000.0}) {
        for (bool fewest : {false, true}) {
            const std::string values =
                number(rate) + " Hz, " +
                (fewest ? "only the features it requires" : "urid:map and urid:unmap");
            LV2_Handle handle =
                make(raw, rate, bundle.c_str(), fewest ? minimal.data() : usual, values);
            if (!handle) failCheck("instantiate() refused " + values);
            live(raw, handle, {1, 64, 512, 4096}, values, true);
        }
    }
    // Questions about extensions it has not, which hosts ask of every plug-in.
    if (raw.descriptor->extension_data) {
        for (const char* uri :
             {"urn:kivhost:validate#no-such-extension", "http://lv2plug.in/ns/ext/worker#interface",
              "http://lv2plug.in/ns/ext/options#interface", ""}) {
            during("extension_data()", std::string("\"") + uri + "\"");
            raw.descriptor->extension_data(uri);
        }
    }
    if (!context.strict) return;

    // What no careful host does. A refusal (a null instance) is a right answer to each.
    struct Careless {
        const char* what;
        const LV2_Feature* const* features;
        const char* bundle;
    };
    static const LV2_Feature nullMap = {LV2_URID__map, nullptr};
    static const LV2_Feature nullOptions = {"http://lv2plug.in/ns/ext/options#options", nullptr};
    static const LV2_Feature nullUri = {nullptr, nullptr};
    const LV2_Feature* nullData[] = {&nullMap, &nullOptions, nullptr};
    const LV2_Feature* nullUris[] = {&nullUri, nullptr};
    const Careless careless[] = {
        {"no feature list (NULL)", nullptr, bundle.c_str()},
        {"urid:map and options:options whose data are NULL", nullData, bundle.c_str()},
        {"a feature whose URI is NULL", nullUris, bundle.c_str()},
        {"no bundle path (NULL)", usual, nullptr},
    };
    for (const Careless& call : careless) {
        const std::string values = std::string("44100 Hz, ") + call.what;
        LV2_Handle handle = make(raw, 44100.0, call.bundle, call.features, values);
        if (handle) live(raw, handle, {64, 512}, values, true);
    }
    // run() before activate(), which hosts must call first.
    {
        const std::string values = "44100 Hz, urid:map and urid:unmap";
        LV2_Handle handle = make(raw, 44100.0, bundle.c_str(), usual, values);
        if (!handle) failCheck("instantiate() refused " + values);
        live(raw, handle, {256}, values, false, true);
    }
    // Rates no host uses: refused, or survived.
    for (double rate :
         {0.0, -44100.0, 1.0, 1e9, static_cast<double>(INFINITY), static_cast<double>(NAN)}) {
        const std::string values = number(rate) + " Hz";
        LV2_Handle handle = make(raw, rate, bundle.c_str(), usual, values);
        if (handle) live(raw, handle, {64}, values, false);
    }
    if (raw.descriptor->extension_data) {
        during("extension_data()", "a NULL URI");
        raw.descriptor->extension_data(nullptr);
    }
}
