// An LV2 plug-in behind kivhost's commands, found and instantiated through lilv: its
// audio ports take the blocks, its control input ports are the parameters (in port
// order), its presets the programs (in the order of their URIs, numbers by value), and an
// X11 UI of it is the editor, embedded in kivhost's window as an LV2 host embeds it.
#include <dlfcn.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "host/lv2_world.h"
#include "host/plugin_loaders.h"

namespace {

// Wraps one lilv plug-in instance as a HostedPlugin: a lilv world is filled, the plug-in found in
// it, its ports sorted by role and given buffers, and the instance made and connected. Parameter
// changes take two routes. Calls made between blocks write the port values directly, while edits
// from the editor or another thread wait in atomic slots that process empties at the start of a
// block. The saved state goes through a small byte format of its own, whose reader checks each
// length before it copies. The world owns what lilv hands out, so it is freed last.
constexpr size_t kAtomBufferBytes = 8192;

// URIs as numbers, for the plug-in, its UI and its state; any thread may map.
class UridMap {
  public:
    // The C callbacks get back to this object through the handle, which is its address. A copied
    // or moved map would leave both handles pointing at the old object, so it has to stay where it
    // was built.
    UridMap() {
        map.handle = this;
        map.map = [](LV2_URID_Map_Handle handle, const char* uri) {
            return static_cast<UridMap*>(handle)->idOf(uri);
        };
        unmap.handle = this;
        unmap.unmap = [](LV2_URID_Unmap_Handle handle, LV2_URID id) {
            return static_cast<UridMap*>(handle)->uriOf(id);
        };
    }
    LV2_URID idOf(const char* uri) {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = ids.find(uri);
        if (found != ids.end()) return found->second;
        // Each string has its own allocation, so the pointer that uriOf returns after releasing
        // the lock stays valid when the vector grows.
        uris.push_back(std::unique_ptr<std::string>(new std::string(uri)));
        // Taken after the push, so the first URI gets 1 and the entry for an id is uris[id - 1]. 0
        // is never given out, and uriOf answers null for it.
        const LV2_URID id = static_cast<LV2_URID>(uris.size());
        ids.emplace(*uris.back(), id);
        return id;
    }
    const char* uriOf(LV2_URID id) {
        std::lock_guard<std::mutex> lock(mutex);
        return id >= 1 && id <= uris.size() ? uris[id - 1]->c_str() : nullptr;
    }

    LV2_URID_Map map;
    LV2_URID_Unmap unmap;

  private:
    std::mutex mutex;
    std::unordered_map<std::string, LV2_URID> ids;
    std::vector<std::unique_ptr<std::string>> uris;
};

// "program-10" after "program-9": runs of digits compare by their value.
bool naturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            const std::string da = a.substr(i, ei - i), db = b.substr(j, ej - j);
            // Without leading zeros the longer run is the larger number and runs of equal length
            // compare as text, so no run is too long for an integer type. For "9" and "10" the
            // lengths 1 and 2 decide; "0" becomes empty and sorts before "1".
            const auto ta = da.find_first_not_of('0'), tb = db.find_first_not_of('0');
            const std::string va = ta == std::string::npos ? "" : da.substr(ta);
            const std::string vb = tb == std::string::npos ? "" : db.substr(tb);
            if (va.size() != vb.size()) return va.size() < vb.size();
            if (va != vb) return va < vb;
            i = ei, j = ej;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i, ++j;
    }
    // One text has ended, so the one with less left comes first: "pad" before "pad-2". Lengths of
    // the whole texts would mislead here, since zeros skipped in a run make i and j differ.
    return a.size() - i < b.size() - j;
}

std::string nodeText(const LilvNode* node) {
    return node ? lilv_node_as_string(node) : "";
}

// Turns a file URI into a path, or into an empty text when there is no node or the URI does not
// parse. lilv allocates the path, so it is copied and released with lilv_free.
std::string filePath(const LilvNode* uri) {
    if (!uri) return "";
    char* path = lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr);
    std::string text = path ? path : "";
    lilv_free(path);
    return text;
}

bool exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// Decides which buffer a port is connected to. CV ports share one role for both directions, as
// each gets a sample buffer of its own either way; a port marked unused is connected to null.
enum class PortRole { audioIn, audioOut, control, controlOut, cv, atomIn, atomOut, unused };

// One port with the storage the plug-in reads or writes through a raw pointer. Once connected,
// neither the Port nor its vectors may move or be resized.
struct Port {
    PortRole role;
    const LilvPort* lilv;
    float value = 0.0f;          // control ports
    std::vector<float> samples;  // CV ports
    std::vector<uint8_t> atoms;  // atom ports, as 8-byte aligned storage
};

// Owns the world, the instance and the editor. After construction instantiate must succeed before
// anything that touches ports, presets or the instance; if it fails, the object is good only for
// destruction. The feature structures point into the object itself, so it must not be copied or
// moved.
class Lv2Plugin : public HostedPlugin {
  public:
    Lv2Plugin(LilvWorld* world, const LilvPlugin* plugin, const HostSettings& settings)
        : world(world), plugin(plugin), settings(settings) {}
    ~Lv2Plugin() override;

    bool instantiate(const std::string& name, std::string& error);

    const char* interfaceName() const override { return "LV2"; }
    void printIdentity() override;
    std::string effectName() override { return nodeOwned(lilv_plugin_get_name(plugin)); }

    int inputCount() override { return static_cast<int>(audioInputs.size()); }
    int outputCount() override { return static_cast<int>(audioOutputs.size()); }

    int parameterCount() override { return static_cast<int>(controls.size()); }
    std::string parameterName(int index) override {
        return nodeOwned(lilv_port_get_name(plugin, control(index).lilv));
    }
    std::string parameterLabel(int index) override;
    std::string parameterDisplay(int index) override;
    float parameter(int index) override { return control(index).value; }
    ParameterRange parameterRange(int index) override;
    void setParameter(int index, float value) override;

    int programCount() override { return static_cast<int>(presets.size()); }
    std::string programName(int index) override;
    void setProgram(int index) override;

    void prepare() override {}
    // The flag keeps activate and deactivate strictly paired: a second resume, or a suspend
    // without a resume, does nothing. The destructor relies on this when it suspends
    // unconditionally.
    void resume() override {
        if (!active) lilv_instance_activate(instance);
        active = true;
    }
    void suspend() override {
        if (active) lilv_instance_deactivate(instance);
        active = false;
    }
    void process(float** inputs, float** outputs, int frames) override;

    bool editorSize(int& width, int& height, std::string& error) override;
    bool editorSizedWhenOpen() override { return true; }
    bool openEditor(void* parent, std::string& error) override;
    void idleEditor() override;
    void closeEditor() override;

    // Returns a copy of the whole list since loading, which is not emptied by reading. A caller
    // that wants just the new events remembers how many it has seen.
    std::vector<AutomationEvent> automation() override {
        std::lock_guard<std::mutex> lock(automationLock);
        return automationEvents;
    }

    const char* processCallName() const override { return "run"; }
    void automate(int index, float value) override;
    void setProgramWhileProcessing(int index) override;
    bool inPlaceAllowed(std::string& why) override;
    bool hasEditor(std::string& why) override;
    bool saveState(std::vector<uint8_t>& state, std::string& why) override;
    bool restoreState(const std::vector<uint8_t>& state) override;
    std::vector<DamagedState> damagedStates(const std::vector<uint8_t>& state,
                                            unsigned seed) override;

  private:
    // For nodes that lilv hands over to the caller, such as plug-in and port names: copies the
    // text, then frees the node. Nodes lilv keeps, such as port symbols and class labels, go
    // through nodeText instead; freeing those would break later lookups.
    std::string nodeOwned(LilvNode* node) {
        std::string text = nodeText(node);
        lilv_node_free(node);
        return text;
    }
    // Maps a parameter index to its port. An index out of range, a negative one included, makes
    // at() throw std::out_of_range.
    Port& control(int index) { return ports[controls.at(static_cast<size_t>(index))]; }
    void connectWorkPorts();
    void uiWrite(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
    void tellEditor(size_t port);
    const LV2_State_Interface* stateInterface() const;
    int indexOfSymbol(const char* symbol) const;

    LilvWorld* world;
    const LilvPlugin* plugin;
    HostSettings settings;
    UridMap urids;
    LilvInstance* instance = nullptr;
    bool active = false;
    // Indexed by the LV2 port number. The lists below hold such numbers, so with ports audio in,
    // control, audio out, control, controls is {1, 3} and parameter 1 is port 3.
    std::vector<Port> ports;
    std::vector<size_t> audioInputs, audioOutputs, controls;
    std::vector<std::string> presets;
    // Edits from the editor reach the control ports at the next block, on the audio thread.
    std::unique_ptr<std::atomic<float>[]> editedValue;
    // A set flag means that editedValue holds a change process has not yet taken. Just the latest
    // value per parameter is kept, so several edits between two blocks arrive as one.
    std::unique_ptr<std::atomic<bool>[]> edited;
    // The values the editor is told, which the thread that processes may change meanwhile.
    std::unique_ptr<std::atomic<float>[]> shownValue;
    std::mutex automationLock;
    std::vector<AutomationEvent> automationEvents;

    // The options given to the plug-in hold this member's address, so it must live as long as the
    // instance and keep its value.
    int32_t blockLength = 0;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature{}, unmapFeature{}, optionsFeature{}, boundedFeature{};
    std::vector<const LV2_Feature*> features;

    // The editor: its binary, descriptor and instance, the size it asked for.
    void* uiLibrary = nullptr;
    const LV2UI_Descriptor* uiDescriptor = nullptr;
    LV2UI_Handle ui = nullptr;
    const LV2UI_Idle_Interface* uiIdle = nullptr;
    int uiWidth = 0, uiHeight = 0;
    LV2UI_Resize resizeHost{};
};

// The order matters: the editor was given the instance's handle and has to go first, the instance
// must be inactive when it is freed, and the world goes last because plugin and the ports' lilv
// pointers belong to it. After a failed instantiate the instance is null and the world alone is
// left to free.
Lv2Plugin::~Lv2Plugin() {
    closeEditor();
    if (instance) {
        suspend();
        lilv_instance_free(instance);
    }
    lilv_world_free(world);
}

// Prepares everything the plug-in gets pointers to, then creates it and connects all ports but the
// audio ones, which process connects for each block. Each failure sets error and returns false;
// what was built so far is left to the destructor.
bool Lv2Plugin::instantiate(const std::string& name, std::string& error) {
    const std::string binary = filePath(lilv_plugin_get_library_uri(plugin));
    if (binary.empty() || !exists(binary)) {
        error = name + ": its binary " + (binary.empty() ? "(none named)" : binary) + " is missing";
        return false;
    }
    // Features this host gives: URIs as numbers, the block length, bounded blocks.
    const char* known[] = {LV2_URID__map,        LV2_URID__unmap,
                           LV2_OPTIONS__options, LV2_BUF_SIZE__boundedBlockLength,
                           LV2_CORE__isLive,     "http://lv2plug.in/ns/lv2core#hardRTCapable"};
    // A required feature outside the list ends the load here, before the plug-in's binary is
    // opened, so the user reads which feature is lacking instead of a bare failure to instantiate.
    LilvNodes* required = lilv_plugin_get_required_features(plugin);
    LILV_FOREACH(nodes, i, required) {
        const char* uri = lilv_node_as_uri(lilv_nodes_get(required, i));
        if (std::none_of(std::begin(known), std::end(known),
                         [uri](const char* k) { return std::strcmp(k, uri) == 0; })) {
            error = name + ": it needs the host feature " + uri + ", which kivhost has not";
            lilv_nodes_free(required);
            return false;
        }
    }
    lilv_nodes_free(required);

    blockLength = settings.blockSize;
    const LV2_URID intType = urids.idOf(LV2_ATOM__Int);
    // The entry with key 0 and a null value ends the array. The vector must not grow after
    // options.data() goes into optionsFeature below, or the plug-in would read freed memory.
    options = {
        {LV2_OPTIONS_INSTANCE, 0, urids.idOf(LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t),
         intType, &blockLength},
        {LV2_OPTIONS_INSTANCE, 0, urids.idOf(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
         intType, &blockLength},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
    };
    mapFeature = {LV2_URID__map, &urids.map};
    unmapFeature = {LV2_URID__unmap, &urids.unmap};
    optionsFeature = {LV2_OPTIONS__options, options.data()};
    boundedFeature = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
    // Null-terminated, as LV2 reads it. The same list is passed again when a state is saved or
    // restored, so the features stay members and do not live on this function's stack.
    features = {&mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr};

    LilvNode* audio = lilv_new_uri(world, LV2_CORE__AudioPort);
    LilvNode* controlPort = lilv_new_uri(world, LV2_CORE__ControlPort);
    LilvNode* cvPort = lilv_new_uri(world, LV2_CORE__CVPort);
    LilvNode* atomPort = lilv_new_uri(world, LV2_ATOM__AtomPort);
    LilvNode* input = lilv_new_uri(world, LV2_CORE__InputPort);
    LilvNode* optional = lilv_new_uri(world, LV2_CORE__connectionOptional);
    const uint32_t count = lilv_plugin_get_num_ports(plugin);
    // Sized once, before any address is taken; a later resize would leave the instance with stale
    // pointers.
    ports.resize(count);
    std::string unknown;
    for (uint32_t p = 0; p < count; ++p) {
        Port& port = ports[p];
        port.lilv = lilv_plugin_get_port_by_index(plugin, p);
        const bool in = lilv_port_is_a(plugin, port.lilv, input);
        if (lilv_port_is_a(plugin, port.lilv, audio)) {
            port.role = in ? PortRole::audioIn : PortRole::audioOut;
            (in ? audioInputs : audioOutputs).push_back(p);
        } else if (lilv_port_is_a(plugin, port.lilv, controlPort)) {
            port.role = in ? PortRole::control : PortRole::controlOut;
            LilvNode *byDefault = nullptr, *low = nullptr, *high = nullptr;
            lilv_port_get_range(plugin, port.lilv, &byDefault, &low, &high);
            // The starting value is the declared default, else the minimum, else 0. A port with
            // the range 20 to 20000 and no default starts at 20.
            port.value = byDefault ? lilv_node_as_float(byDefault)
                         : low     ? lilv_node_as_float(low)
                                   : 0.0f;
            lilv_node_free(byDefault), lilv_node_free(low), lilv_node_free(high);
            if (in) controls.push_back(p);
        } else if (lilv_port_is_a(plugin, port.lilv, cvPort)) {
            port.role = PortRole::cv;
            // Holds one block of the loaded size, so process must not be called with more frames
            // than that. The max guards against an empty buffer when the block size is 0 or less.
            port.samples.assign(static_cast<size_t>(std::max(1, blockLength)), 0.0f);
        } else if (lilv_port_is_a(plugin, port.lilv, atomPort)) {
            port.role = in ? PortRole::atomIn : PortRole::atomOut;
            port.atoms.assign(kAtomBufferBytes, 0);
        } else {
            port.role = PortRole::unused;
            // An optional port may stay unconnected and gets null below. Any other kind fails the
            // load, but after the loop, so that the lilv nodes are freed on that path too.
            if (!lilv_port_has_property(plugin, port.lilv, optional))
                unknown = nodeText(lilv_port_get_symbol(plugin, port.lilv));
        }
    }
    for (LilvNode* node : {audio, controlPort, cvPort, atomPort, input, optional})
        lilv_node_free(node);
    if (!unknown.empty()) {
        error = name + ": its port \"" + unknown + "\" is of a kind kivhost cannot connect";
        return false;
    }

    edited.reset(new std::atomic<bool>[controls.size()]);
    editedValue.reset(new std::atomic<float>[controls.size()]);
    shownValue.reset(new std::atomic<float>[controls.size()]);
    for (size_t i = 0; i < controls.size(); ++i) {
        // editedValue gets no starting value: process reads it just after finding the flag set,
        // and a writer stores the value before the flag.
        edited[i] = false;
        shownValue[i] = ports[controls[i]].value;
    }

    LilvNode* presetClass = lilv_new_uri(world, LV2_PRESETS__Preset);
    LilvNodes* related = lilv_plugin_get_related(plugin, presetClass);
    LILV_FOREACH(nodes, i, related) {
        const LilvNode* preset = lilv_nodes_get(related, i);
        // Reads the preset's own data into the world. Merely being related to the plug-in gives
        // its URI, but not the label that programName looks up or the state that setProgram
        // applies.
        lilv_world_load_resource(world, preset);
        presets.push_back(lilv_node_as_uri(preset));
    }
    lilv_nodes_free(related);
    lilv_node_free(presetClass);
    // The position in this sorted list is the program number, so the same set of presets gets the
    // same numbers on each run.
    std::sort(presets.begin(), presets.end(), naturalLess);

    instance = lilv_plugin_instantiate(plugin, settings.sampleRate, features.data());
    if (!instance) {
        error = name + ": the plug-in could not be instantiated at " +
                std::to_string(static_cast<int>(settings.sampleRate)) + " Hz";
        return false;
    }
    // These connections last for the instance's life: control ports point at Port::value, so
    // writing that member is all it takes to change a parameter.
    for (size_t p = 0; p < ports.size(); ++p) {
        Port& port = ports[p];
        if (port.role == PortRole::control || port.role == PortRole::controlOut)
            lilv_instance_connect_port(instance, static_cast<uint32_t>(p), &port.value);
        else if (port.role == PortRole::cv)
            lilv_instance_connect_port(instance, static_cast<uint32_t>(p), port.samples.data());
        else if (port.role == PortRole::atomIn || port.role == PortRole::atomOut)
            lilv_instance_connect_port(instance, static_cast<uint32_t>(p), port.atoms.data());
        else if (port.role == PortRole::unused)
            lilv_instance_connect_port(instance, static_cast<uint32_t>(p), nullptr);
    }
    return true;
}

void Lv2Plugin::printIdentity() {
    std::printf("effect: %s\n", effectName().c_str());
    std::printf("interface: LV2\n");
    std::printf("uri: %s\n", lilv_node_as_uri(lilv_plugin_get_uri(plugin)));
    std::printf("vendor: %s\n", nodeOwned(lilv_plugin_get_author_name(plugin)).c_str());
    const LilvPluginClass* kind = lilv_plugin_get_class(plugin);
    std::printf("class: %s\n", kind ? nodeText(lilv_plugin_class_get_label(kind)).c_str() : "");
    // One loop serves both lists, and the comparison of addresses tells which heading to print.
    // The number shown is the position among the audio ports of that direction, as process takes
    // them, not the LV2 port number.
    for (const auto* list : {&audioInputs, &audioOutputs}) {
        std::printf("%s: %d\n", list == &audioInputs ? "inputs" : "outputs",
                    static_cast<int>(list->size()));
        for (size_t i = 0; i < list->size(); ++i) {
            const LilvPort* port = ports[(*list)[i]].lilv;
            std::printf("  %d: %s \"%s\"\n", static_cast<int>(i),
                        nodeText(lilv_port_get_symbol(plugin, port)).c_str(),
                        nodeOwned(lilv_port_get_name(plugin, port)).c_str());
        }
    }
}

std::string Lv2Plugin::parameterLabel(int index) {
    (void)index;
    return "";  // LV2 ports carry units, not the labels VST 2 plug-ins show
}

std::string Lv2Plugin::parameterDisplay(int index) {
    const Port& port = control(index);
    std::string shown;
    // A value that exactly equals a scale point is shown by that point's label, and the last match
    // wins. With points 0 "Off" and 1 "On", the value 1 gives "On" and 0.5 falls through to the
    // number.
    LilvScalePoints* points = lilv_port_get_scale_points(plugin, port.lilv);
    LILV_FOREACH(scale_points, i, points) {
        const LilvScalePoint* point = lilv_scale_points_get(points, i);
        if (lilv_node_as_float(lilv_scale_point_get_value(point)) == port.value)
            shown = nodeText(lilv_scale_point_get_label(point));
    }
    lilv_scale_points_free(points);
    if (!shown.empty()) return shown;
    char text[32];
    std::snprintf(text, sizeof text, "%g", port.value);
    return text;
}

ParameterRange Lv2Plugin::parameterRange(int index) {
    LilvNode *byDefault = nullptr, *low = nullptr, *high = nullptr;
    lilv_port_get_range(plugin, control(index).lilv, &byDefault, &low, &high);
    // A bound the port does not declare counts as 0 below and 1 above, so a port without a range
    // is treated as running from 0 to 1.
    const ParameterRange range = {low ? lilv_node_as_float(low) : 0.0f,
                                  high ? lilv_node_as_float(high) : 1.0f};
    lilv_node_free(byDefault), lilv_node_free(low), lilv_node_free(high);
    return range;
}

// Writes straight into the memory the plug-in reads, so it belongs between blocks; automate is the
// way in while another thread processes. control() comes first and throws on a bad index, which
// protects the unchecked accesses after it.
void Lv2Plugin::setParameter(int index, float value) {
    control(index).value = value;
    shownValue[static_cast<size_t>(index)].store(value, std::memory_order_relaxed);
    if (ui) tellEditor(controls[static_cast<size_t>(index)]);
}

std::string Lv2Plugin::programName(int index) {
    LilvNode* preset = lilv_new_uri(world, presets.at(static_cast<size_t>(index)).c_str());
    LilvNode* label = lilv_new_uri(world, LILV_NS_RDFS "label");
    // Gives null for a preset without a label, and the name is then empty.
    LilvNode* name = lilv_world_get(world, preset, label, nullptr);
    std::string text = nodeText(name);
    lilv_node_free(name), lilv_node_free(label), lilv_node_free(preset);
    return text;
}

// Applies the preset in full: lilv hands each port value to setValue and the remaining state to
// the plug-in's own restore. That restore must not overlap run(), so nothing may be processing. A
// preset that yields no state changes nothing.
void Lv2Plugin::setProgram(int index) {
    LilvNode* preset = lilv_new_uri(world, presets.at(static_cast<size_t>(index)).c_str());
    LilvState* state = lilv_state_new_from_world(world, &urids.map, preset);
    lilv_node_free(preset);
    if (!state) return;
    // Called once per port value in the preset. Float, Double and Int are converted to float; a
    // value of another type or size is passed over and leaves its parameter as it was.
    auto setValue = [](const char* symbol, void* data, const void* value, uint32_t size,
                       uint32_t type) {
        auto* self = static_cast<Lv2Plugin*>(data);
        float number;
        if (type == self->urids.idOf(LV2_ATOM__Float) && size == sizeof(float))
            std::memcpy(&number, value, sizeof number);
        else if (type == self->urids.idOf(LV2_ATOM__Double) && size == sizeof(double))
            number = static_cast<float>(*static_cast<const double*>(value));
        else if (type == self->urids.idOf(LV2_ATOM__Int) && size == sizeof(int32_t))
            number = static_cast<float>(*static_cast<const int32_t*>(value));
        else
            return;
        // The preset names ports by symbol, so a symbol that belongs to no input control is
        // ignored. Going through setParameter keeps an open editor in step.
        for (size_t i = 0; i < self->controls.size(); ++i)
            if (nodeText(lilv_port_get_symbol(self->plugin,
                                              self->control(static_cast<int>(i)).lilv)) == symbol)
                self->setParameter(static_cast<int>(i), number);
    };
    lilv_state_restore(state, instance, setValue, this, 0, features.data());
    lilv_state_free(state);
}

// Connects nothing: it rewrites the headers in the atom buffers that instantiate connected. It has
// to run before each block, because the plug-in overwrites the output header with what it wrote
// and would otherwise see that as its room in the next block.
void Lv2Plugin::connectWorkPorts() {
    for (Port& port : ports) {
        if (port.role == PortRole::atomIn) {
            // An empty sequence each block.
            auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(port.atoms.data());
            // An atom's size leaves out its own header, so a sequence without events counts just
            // the bytes of its body header.
            sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
            sequence->atom.type = urids.idOf(LV2_ATOM__Sequence);
            sequence->body.unit = 0;
            sequence->body.pad = 0;
        } else if (port.role == PortRole::atomOut) {
            // Room for the plug-in to write into.
            auto* atom = reinterpret_cast<LV2_Atom*>(port.atoms.data());
            // The room after the header: 8192 bytes less the 8 of LV2_Atom is 8184.
            atom->size = static_cast<uint32_t>(kAtomBufferBytes - sizeof(LV2_Atom));
            atom->type = 0;
        }
    }
}

// Takes waiting edits first, so the coming block already uses them, then connects the caller's
// buffers, resets the atom headers and runs. The caller gives one buffer per audio port in list
// order, and no more frames than the block size of the load.
void Lv2Plugin::process(float** inputs, float** outputs, int frames) {
    for (size_t i = 0; i < controls.size(); ++i)
        if (edited[i].exchange(false, std::memory_order_acquire)) {
            const float value = editedValue[i].load(std::memory_order_relaxed);
            ports[controls[i]].value = value;
            shownValue[i].store(value, std::memory_order_relaxed);
        }
    // Reconnected for each block, since the caller may pass other buffers each time.
    for (size_t i = 0; i < audioInputs.size(); ++i)
        lilv_instance_connect_port(instance, static_cast<uint32_t>(audioInputs[i]), inputs[i]);
    for (size_t i = 0; i < audioOutputs.size(); ++i)
        lilv_instance_connect_port(instance, static_cast<uint32_t>(audioOutputs[i]), outputs[i]);
    connectWorkPorts();
    lilv_instance_run(instance, static_cast<uint32_t>(frames));
}

// The size is whatever the editor last asked for through the resize callback. Before openEditor,
// or with an editor that never calls it, there is none to give.
bool Lv2Plugin::editorSize(int& width, int& height, std::string& error) {
    if (!ui || uiWidth <= 0 || uiHeight <= 0) {
        error = "the plug-in's editor gives no size";
        return false;
    }
    width = uiWidth;
    height = uiHeight;
    return true;
}

// Finds the first X11 UI, loads its binary, picks the descriptor with the same URI and
// instantiates it in the parent window. Once the library is loaded, failures go through
// closeEditor, which releases it again.
bool Lv2Plugin::openEditor(void* parent, std::string& error) {
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    LilvNode* x11 = lilv_new_uri(world, LV2_UI__X11UI);
    const LilvUI* chosen = nullptr;
    LILV_FOREACH(uis, i, uis) {
        if (lilv_ui_is_a(lilv_uis_get(uis, i), x11)) {
            chosen = lilv_uis_get(uis, i);
            break;
        }
    }
    lilv_node_free(x11);
    if (!chosen) {
        lilv_uis_free(uis);
        error = "the plug-in has no X11 editor";
        return false;
    }
    // These texts are copied out before lilv_uis_free, since chosen and its nodes go with the
    // collection.
    const std::string uiUri = lilv_node_as_uri(lilv_ui_get_uri(chosen));
    const std::string binary = filePath(lilv_ui_get_binary_uri(chosen));
    const std::string bundle = filePath(lilv_ui_get_bundle_uri(chosen));
    lilv_uis_free(uis);

    uiLibrary = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!uiLibrary) {
        error = "cannot load the editor's binary " + binary + ": " + dlerror();
        return false;
    }
    using DescriptorFunction = const LV2UI_Descriptor* (*)(uint32_t);
    auto descriptorOf = reinterpret_cast<DescriptorFunction>(dlsym(uiLibrary, "lv2ui_descriptor"));
    // Descriptors are asked for by rising index until one matches or null ends the list. A binary
    // without the entry function skips the loop and ends in the same error as one that lacks the
    // URI.
    for (uint32_t i = 0; descriptorOf && !uiDescriptor; ++i) {
        const LV2UI_Descriptor* candidate = descriptorOf(i);
        if (!candidate) break;
        if (uiUri == candidate->URI) uiDescriptor = candidate;
    }
    if (!uiDescriptor) {
        error = "the editor's binary " + binary + " does not offer " + uiUri;
        closeEditor();
        return false;
    }
    // Filled in before instantiate, because an editor may ask for its size while it is being made.
    // The callback just notes the size; whoever owns the window reads it through editorSize.
    resizeHost.handle = this;
    resizeHost.ui_resize = [](LV2UI_Feature_Handle handle, int width, int height) {
        auto* self = static_cast<Lv2Plugin*>(handle);
        self->uiWidth = width;
        self->uiHeight = height;
        return 0;
    };
    const LV2_Feature parentFeature = {LV2_UI__parent, parent};
    const LV2_Feature instanceFeature = {LV2_INSTANCE_ACCESS_URI,
                                         lilv_instance_get_handle(instance)};
    const LV2_Feature resizeFeature = {LV2_UI__resize, &resizeHost};
    const LV2_Feature idleFeature = {LV2_UI__idleInterface, nullptr};
    const LV2_Feature* uiFeatures[] = {&parentFeature, &instanceFeature, &resizeFeature,
                                       &idleFeature,   &mapFeature,      &unmapFeature,
                                       nullptr};
    LV2UI_Widget widget = nullptr;
    const std::string pluginUri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
    // The editor gets this object as its controller, which is how its writes find their way to
    // uiWrite. ui stays null until the call returns, so tellEditor sends nothing to a half-made
    // editor.
    ui = uiDescriptor->instantiate(
        uiDescriptor, pluginUri.c_str(), (bundle + "/").c_str(),
        [](LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format,
           const void* buffer) {
            static_cast<Lv2Plugin*>(controller)->uiWrite(port, size, format, buffer);
        },
        this, &widget, uiFeatures);
    if (!ui) {
        error = "the plug-in's editor could not be made";
        closeEditor();
        return false;
    }
    // The idle interface is optional; without it uiIdle stays null and idleEditor does nothing.
    if (uiDescriptor->extension_data)
        uiIdle = static_cast<const LV2UI_Idle_Interface*>(
            uiDescriptor->extension_data(LV2_UI__idleInterface));
    // As hosts do: the editor hears every control's value once it is open.
    for (size_t p : controls) tellEditor(p);
    return true;
}

// Reads shownValue and not the port itself, which the processing thread may be writing. Ports that
// are not parameters, and editors without port_event, are passed over. Format 0 is LV2's plain
// float for a control port.
void Lv2Plugin::tellEditor(size_t port) {
    if (!ui || !uiDescriptor->port_event) return;
    const auto at = std::find(controls.begin(), controls.end(), port);
    if (at == controls.end()) return;
    const float value =
        shownValue[static_cast<size_t>(at - controls.begin())].load(std::memory_order_relaxed);
    uiDescriptor->port_event(ui, static_cast<uint32_t>(port), sizeof(float), 0, &value);
}

// Receives the editor's writes. Anything but a plain float for an input control is dropped, so
// atom messages do not pass. The edit is queued for process and also recorded for automation();
// until the next block, parameter() still returns the earlier value.
void Lv2Plugin::uiWrite(uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    if (format != 0 || size != sizeof(float) || !buffer) return;
    const auto at = std::find(controls.begin(), controls.end(), static_cast<size_t>(port));
    if (at == controls.end()) return;
    const auto index = static_cast<size_t>(at - controls.begin());
    float value;
    std::memcpy(&value, buffer, sizeof value);
    editedValue[index].store(value, std::memory_order_relaxed);
    // Release here pairs with the acquire in process: whoever sees the flag also sees the value.
    // Were the two stores swapped, a block could take the flag and apply an older value. An edit
    // that arrives after the exchange sets the flag again and is taken in the next block.
    edited[index].store(true, std::memory_order_release);
    std::lock_guard<std::mutex> lock(automationLock);
    automationEvents.push_back({static_cast<VstInt32>(index), value});
}

void Lv2Plugin::idleEditor() {
    if (ui && uiIdle) uiIdle->idle(ui);
}

// The editor's code lives in the library, so cleanup has to run before dlclose. Resetting each
// pointer makes a second call harmless, which the destructor and the error paths of openEditor
// count on.
void Lv2Plugin::closeEditor() {
    if (ui) uiDescriptor->cleanup(ui);
    ui = nullptr;
    uiIdle = nullptr;
    uiDescriptor = nullptr;
    if (uiLibrary) dlclose(uiLibrary);
    uiLibrary = nullptr;
}

// Queues the value as uiWrite does, but records no automation event, as the change comes from the
// host. A negative index turns into a huge slot number and is ignored like any other beyond the
// end.
void Lv2Plugin::automate(int index, float value) {
    const auto slot = static_cast<size_t>(index);
    if (slot >= controls.size()) return;
    editedValue[slot].store(value, std::memory_order_relaxed);
    edited[slot].store(true, std::memory_order_release);
}

// Turns a port symbol into a parameter index, or -1 for a symbol that is no input control. Saved
// states and presets use symbols, which identify a port independently of its position.
int Lv2Plugin::indexOfSymbol(const char* symbol) const {
    for (size_t i = 0; i < controls.size(); ++i)
        if (nodeText(lilv_port_get_symbol(plugin, ports[controls[i]].lilv)) == symbol)
            return static_cast<int>(i);
    return -1;
}

// A preset's port values reach the audio thread as automation does; its other state would
// need the plug-in's restore, which LV2 hosts call only while run() is not running.
void Lv2Plugin::setProgramWhileProcessing(int index) {
    LilvNode* preset = lilv_new_uri(world, presets.at(static_cast<size_t>(index)).c_str());
    LilvState* state = lilv_state_new_from_world(world, &urids.map, preset);
    lilv_node_free(preset);
    if (!state) return;
    // Walks just the port values and leaves the plug-in's own state alone, so no restore runs
    // beside run(). Each value waits in its slot; process takes them when its next block starts.
    lilv_state_emit_port_values(
        state,
        [](const char* symbol, void* data, const void* value, uint32_t size, uint32_t type) {
            auto* self = static_cast<Lv2Plugin*>(data);
            const int at = self->indexOfSymbol(symbol);
            // Float values of known symbols pass; the others leave their parameter unchanged.
            if (at < 0 || size != sizeof(float) || type != self->urids.idOf(LV2_ATOM__Float))
                return;
            float number;
            std::memcpy(&number, value, sizeof number);
            self->automate(at, number);
        },
        this);
    lilv_state_free(state);
}

// Whether one buffer may serve as input and output at once is declared in the plug-in's data, so
// nothing has to run to find out.
bool Lv2Plugin::inPlaceAllowed(std::string& why) {
    LilvNode* broken = lilv_new_uri(world, LV2_CORE__inPlaceBroken);
    const bool allowed = !lilv_plugin_has_feature(plugin, broken);
    lilv_node_free(broken);
    if (!allowed) why = "the plug-in says it cannot process in place (lv2:inPlaceBroken)";
    return allowed;
}

// Looks for the same UI type as openEditor but loads no binary, so a true answer does not promise
// that opening succeeds.
bool Lv2Plugin::hasEditor(std::string& why) {
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    LilvNode* x11 = lilv_new_uri(world, LV2_UI__X11UI);
    bool found = false;
    LILV_FOREACH(uis, i, uis) found = found || lilv_ui_is_a(lilv_uis_get(uis, i), x11);
    lilv_node_free(x11);
    lilv_uis_free(uis);
    if (!found) why = "the plug-in has no X11 UI";
    return found;
}

// Null when the plug-in offers no state interface, which is a normal case: saveState then keeps
// port values alone. The instance must exist.
const LV2_State_Interface* Lv2Plugin::stateInterface() const {
    const auto* descriptor = lilv_instance_get_descriptor(instance);
    if (!descriptor->extension_data) return nullptr;
    return static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(instance, LV2_STATE__interface));
}

namespace {

// kivhost's saved LV2 state, as hosts keep it: the control ports' values by symbol, then
// the properties the plug-in stored through its state interface, by URI. Numbers are
// little-endian 32-bit words; texts a word of their length, then their bytes:
//   "KhL2", word version (1), word port count, (symbol, float32 value)...,
//   word property count, (key URI, type URI, word flags, word size, value bytes)...
const char kStateMagic[4] = {'K', 'h', 'L', '2'};

// Key and type are kept as URIs because the numbers UridMap gives out depend on the order of
// requests and mean nothing to another instance.
struct StateProperty {
    std::string key, type;
    uint32_t flags;
    std::vector<uint8_t> value;
};

struct SavedLv2State {
    std::vector<std::pair<std::string, float>> ports;
    std::vector<StateProperty> properties;
};

// Lowest byte first whatever the machine's own order: 0x12345678 is written as 78 56 34 12.
void putWord(std::vector<uint8_t>& out, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(word >> shift));
}

void putText(std::vector<uint8_t>& out, const std::string& text) {
    putWord(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Writes the layout that decode reads back; a change to either needs the other and a new version
// word. A state with no ports and no properties takes 16 bytes: the magic, the version and two
// zero counts.
std::vector<uint8_t> encode(const SavedLv2State& state) {
    std::vector<uint8_t> out(kStateMagic, kStateMagic + 4);
    putWord(out, 1);
    putWord(out, static_cast<uint32_t>(state.ports.size()));
    for (const auto& port : state.ports) {
        putText(out, port.first);
        uint32_t bits;
        // The float's bits are copied into a word, so the value comes back exactly, with no
        // rounding through text.
        std::memcpy(&bits, &port.second, sizeof bits);
        putWord(out, bits);
    }
    putWord(out, static_cast<uint32_t>(state.properties.size()));
    for (const StateProperty& property : state.properties) {
        putText(out, property.key);
        putText(out, property.type);
        putWord(out, property.flags);
        putWord(out, static_cast<uint32_t>(property.value.size()));
        out.insert(out.end(), property.value.begin(), property.value.end());
    }
    return out;
}

// Reads forward through bytes it refers to but does not own, so they must outlive it. The position
// never passes the end, which keeps the subtraction bytes.size() - at from wrapping around.
class StateReader {
  public:
    explicit StateReader(const std::vector<uint8_t>& bytes) : bytes(bytes) {}
    bool word(uint32_t& value) {
        if (bytes.size() - at < 4) return false;
        value = static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                static_cast<uint32_t>(bytes[at + 2]) << 16 |
                static_cast<uint32_t>(bytes[at + 3]) << 24;
        at += 4;
        return true;
    }
    bool block(std::vector<uint8_t>& value, uint32_t size) {
        // Compared with what is left before anything is copied, so a damaged length such as
        // 0xFFFFFFFF in a short state fails here without a huge allocation.
        if (bytes.size() - at < size) return false;
        value.assign(bytes.begin() + static_cast<long>(at),
                     bytes.begin() + static_cast<long>(at + size));
        at += size;
        return true;
    }
    bool text(std::string& value) {
        uint32_t size;
        std::vector<uint8_t> raw;
        if (!word(size) || !block(raw, size)) return false;
        value.assign(raw.begin(), raw.end());
        return true;
    }
    bool done() const { return at == bytes.size(); }

  private:
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
};

// Answers true just for a complete state of version 1. On false, state may already hold the
// entries read before the fault, so callers must not use it.
bool decode(const std::vector<uint8_t>& bytes, SavedLv2State& state) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kStateMagic, 4) != 0) return false;
    StateReader read(bytes);
    std::vector<uint8_t> magic;
    uint32_t version = 0, ports = 0, properties = 0;
    if (!read.block(magic, 4) || !read.word(version) || version != 1 || !read.word(ports))
        return false;
    // The count is not used to reserve memory: a count too large for the data ends at the first
    // read that fails.
    for (uint32_t p = 0; p < ports; ++p) {
        std::string symbol;
        uint32_t bits;
        if (!read.text(symbol) || !read.word(bits)) return false;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        state.ports.emplace_back(symbol, value);
    }
    if (!read.word(properties)) return false;
    for (uint32_t p = 0; p < properties; ++p) {
        StateProperty property;
        uint32_t size;
        if (!read.text(property.key) || !read.text(property.type) || !read.word(property.flags) ||
            !read.word(size) || !read.block(property.value, size))
            return false;
        state.properties.push_back(std::move(property));
    }
    // Bytes left over after the last property make the state invalid.
    return read.done();
}

// Passed as the opaque handle to the plug-in's save, so that the captureless callback can reach
// the map and the list. It lives on saveState's stack, for that call alone.
struct StoreTarget {
    UridMap* urids;
    std::vector<StateProperty>* properties;
};

struct RetrieveSource {
    UridMap* urids;
    const std::vector<StateProperty>* properties;
};

}  // namespace

// Collects the port values, then lets the plug-in store its properties through a callback. state
// is assigned only at the end, so it keeps its old content when the plug-in reports a failure.
bool Lv2Plugin::saveState(std::vector<uint8_t>& state, std::string& why) {
    SavedLv2State saved;
    for (size_t i = 0; i < controls.size(); ++i)
        saved.ports.emplace_back(nodeText(lilv_port_get_symbol(plugin, ports[controls[i]].lilv)),
                                 ports[controls[i]].value);
    if (const LV2_State_Interface* extension = stateInterface()) {
        StoreTarget target = {&urids, &saved.properties};
        // Called by the plug-in once per property. The bytes are copied, as the plug-in's pointer
        // need not outlive the call. An id this map never gave out, or a null value with a size,
        // is refused; a null value of size 0 is stored as empty.
        auto store = [](LV2_State_Handle handle, uint32_t key, const void* value, size_t size,
                        uint32_t type, uint32_t flags) -> LV2_State_Status {
            auto* into = static_cast<StoreTarget*>(handle);
            const char* keyUri = into->urids->uriOf(key);
            const char* typeUri = into->urids->uriOf(type);
            if (!keyUri || !typeUri || (size && !value)) return LV2_STATE_ERR_BAD_TYPE;
            // Only what can be kept apart from the instance: plain, portable values.
            if (!(flags & LV2_STATE_IS_POD)) return LV2_STATE_ERR_BAD_FLAGS;
            const auto* bytes = static_cast<const uint8_t*>(value);
            into->properties->push_back(
                {keyUri, typeUri, flags, std::vector<uint8_t>(bytes, bytes + size)});
            return LV2_STATE_SUCCESS;
        };
        const LV2_State_Status status =
            extension->save(lilv_instance_get_handle(instance), store, &target,
                            LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
        if (status != LV2_STATE_SUCCESS) {
            why = "the plug-in's state save answered status " + std::to_string(status);
            return false;
        }
    }
    state = encode(saved);
    return true;
}

// Sets the ports first and then lets the plug-in fetch its properties. The plug-in's restore must
// not overlap run(), so this belongs between blocks.
bool Lv2Plugin::restoreState(const std::vector<uint8_t>& state) {
    SavedLv2State saved;
    // Decoded in full before the first value is set, so bytes that do not decode leave the plug-in
    // untouched.
    if (!decode(state, saved)) return false;
    for (const auto& port : saved.ports) {
        const int at = indexOfSymbol(port.first.c_str());
        // A symbol the plug-in does not have is skipped, and the rest of the state still applies.
        if (at >= 0) setParameter(at, port.second);
    }
    // A state of port values alone is what a plug-in without a state interface keeps.
    const LV2_State_Interface* extension = stateInterface();
    if (!extension) return saved.properties.empty();
    RetrieveSource source = {&urids, &saved.properties};
    // Answers the plug-in's request for one key, or null when the state lacks it. The returned
    // address points into saved, which lives until this function returns, so the plug-in has to
    // copy what it keeps.
    auto retrieve = [](LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
                       uint32_t* flags) -> const void* {
        const auto* from = static_cast<RetrieveSource*>(handle);
        const char* keyUri = from->urids->uriOf(key);
        for (const StateProperty& property : *from->properties) {
            if (!keyUri || property.key != keyUri) continue;
            if (size) *size = property.value.size();
            // The type goes back to a number through the same map the plug-in uses, so it compares
            // equal to the plug-in's own id for that URI.
            if (type) *type = from->urids->idOf(property.type.c_str());
            if (flags) *flags = property.flags;
            // A value of no bytes still has an address, as a host's store gives it.
            static const uint8_t none = 0;
            return property.value.empty() ? &none : property.value.data();
        }
        return nullptr;
    };
    const LV2_State_Status status = extension->restore(lilv_instance_get_handle(instance), retrieve,
                                                       &source, 0, features.data());
    return status == LV2_STATE_SUCCESS;
}

// The plug-in's properties damaged, every one of them the same way so that a plug-in that
// takes what is whole has nothing to take; the ports' values, which the host sets itself,
// are left out.
std::vector<HostedPlugin::DamagedState> Lv2Plugin::damagedStates(const std::vector<uint8_t>& state,
                                                                 unsigned seed) {
    SavedLv2State saved;
    std::vector<DamagedState> damaged;
    // A state that does not decode gives an empty list, since without its properties there is
    // nothing to damage.
    if (!decode(state, saved)) return damaged;
    saved.ports.clear();
    std::vector<StateProperty> properties = saved.properties;
    // Damages a fresh copy each time, so the forms do not add up. Encoding it again keeps the
    // framing whole: decode accepts the result and the damage gets as far as the plug-in.
    auto add = [&](const std::string& what, void (*damage)(StateProperty&, uint32_t&)) {
        SavedLv2State copy = saved;
        // Starts again from the seed for each form but runs on across its properties, so the same
        // state and seed give the same bytes.
        uint32_t noise = seed * 2654435761u + 1;
        for (StateProperty& property : copy.properties) damage(property, noise);
        damaged.push_back({what, encode(copy)});
    };
    // Comes before the check for properties, so this form is there for each state that decodes.
    damaged.push_back({"a state without properties", encode(SavedLv2State())});
    if (properties.empty()) return damaged;
    add("every property of a type no plug-in knows",
        [](StateProperty& p, uint32_t&) { p.type = "urn:kivhost:validate#NoSuchType"; });
    add("every property of another type (a float for an int, an int for anything else)",
        [](StateProperty& p, uint32_t&) {
            p.type = p.type == LV2_ATOM__Int ? LV2_ATOM__Float : LV2_ATOM__Int;
        });
    add("every property's value of no bytes", [](StateProperty& p, uint32_t&) { p.value.clear(); });
    // Integer division: 5 bytes become 2, and a single byte becomes none.
    add("every property's value cut to half its size",
        [](StateProperty& p, uint32_t&) { p.value.resize(p.value.size() / 2); });
    add("every property's value noise of its size, a text without its closing zero",
        [](StateProperty& p, uint32_t& noise) {
            for (uint8_t& byte : p.value) {
                noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
                // Setting the lowest bit rules out a zero byte, so a plug-in that looks for the
                // end of a text finds none inside the value: 0x00 becomes 0x01, 0x40 becomes 0x41.
                byte = static_cast<uint8_t>(noise >> 24) | 1;
            }
        });
    return damaged;
}

// A bundle's folder as the file URI lilv takes, with its closing slash.
std::string bundleUri(const std::string& folder) {
    char* real = realpath(folder.c_str(), nullptr);
    if (!real) return "";
    std::string path = real;
    std::free(real);
    if (path.back() != '/') path += '/';
    return "file://" + path;
}

// The LV2 core's bundle from the folders of LV2_PATH (or the usual ones), for the names
// of the plug-in classes.
void loadCoreSpecification(LilvWorld* world) {
    const char* listed = std::getenv("LV2_PATH");
    const char* home = std::getenv("HOME");
    std::string folders =
        listed ? listed : std::string(home ? home : "") + "/.lv2:/usr/local/lib/lv2:/usr/lib/lv2";
    size_t start = 0;
    while (start <= folders.size()) {
        // find gives npos for the last folder, which min turns into the end of the text. For
        // "/a:/b" the pieces end at 2 and 5, and start then becomes 6, past the size, which ends
        // the loop. Empty entries are skipped by end > start.
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string core = folders.substr(start, end - start) + "/core.lv2";
        if (end > start && exists(core + "/lv2core.ttl")) {
            LilvNode* bundle = lilv_new_uri(world, bundleUri(core).c_str());
            lilv_world_load_bundle(world, bundle);
            lilv_node_free(bundle);
            // The bundle has to be in the world first: these two calls read the specifications and
            // classes it declares. The first folder with a core ends the search, and if none has
            // one, the plug-in still loads.
            lilv_world_load_specifications(world);
            lilv_world_load_plugin_classes(world);
            return;
        }
        start = end + 1;
    }
}

}  // namespace

// Fills the world and finds the plug-in in it, by bundle folder or by URI. The result belongs to
// the world, which must outlive it; on null, error is set and the world is still the caller's to
// free.
const LilvPlugin* findLv2Plugin(LilvWorld* world, const std::string& bundleOrUri,
                                std::string& error) {
    const LilvPlugin* found = nullptr;
    std::string folder = bundleOrUri;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Trailing slashes are gone by now, so "amp.lv2/" counts as a bundle; the bare name ".lv2"
    // does not.
    const bool isBundle = folder.size() > 4 && folder.compare(folder.size() - 4, 4, ".lv2") == 0;
    if (isBundle) {
        struct stat status;
        if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            error = bundleOrUri + ": no such LV2 bundle folder";
            return nullptr;
        }
        if (!exists(folder + "/manifest.ttl")) {
            error = bundleOrUri + ": the bundle holds no LV2 plug-in (it has no manifest.ttl)";
            return nullptr;
        }
        // The plug-in classes of the installed LV2 core, then the bundle alone: a plug-in
        // of the same URI installed elsewhere must not stand in for the bundle's.
        loadCoreSpecification(world);
        const std::string uri = bundleUri(folder);
        LilvNode* bundle = lilv_new_uri(world, uri.c_str());
        lilv_world_load_bundle(world, bundle);
        const LilvPlugins* all = lilv_world_get_all_plugins(world);
        int count = 0;
        LILV_FOREACH(plugins, i, all) {
            const LilvPlugin* candidate = lilv_plugins_get(all, i);
            // Both sides are file URIs with a closing slash, which is why bundleUri adds one.
            // Without it, equal folders would not compare equal.
            if (lilv_node_equals(lilv_plugin_get_bundle_uri(candidate), bundle)) {
                found = candidate;
                ++count;
            }
        }
        lilv_node_free(bundle);
        // With several matches found holds the last one, so it is not returned: the user has to
        // choose by URI.
        if (count != 1) {
            error = bundleOrUri + (count == 0 ? ": the bundle holds no LV2 plug-in"
                                              : ": the bundle holds several plug-ins; name one "
                                                "by its URI");
            return nullptr;
        }
    } else {
        // A URI does not say where its bundle lies, so the installed bundles are all read.
        lilv_world_load_all(world);
        LilvNode* uri = lilv_new_uri(world, bundleOrUri.c_str());
        // lilv makes no node from a text that is not a URI, and that case ends in the same error
        // as an unknown one.
        found = uri ? lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri) : nullptr;
        lilv_node_free(uri);
        if (!found) {
            error = bundleOrUri + ": no LV2 plug-in of this URI is installed (LV2_PATH: " +
                    (std::getenv("LV2_PATH") ? std::getenv("LV2_PATH") : "the usual folders") + ")";
            return nullptr;
        }
    }
    return found;
}

// The world is freed here only while nothing owns it. From its construction the Lv2Plugin does, so
// when instantiate fails, the unique_ptr's destructor frees the world, and freeing it here as well
// would do so twice.
std::unique_ptr<HostedPlugin> loadLv2Plugin(const std::string& bundleOrUri,
                                            const HostSettings& settings, std::string& error) {
    LilvWorld* world = lilv_world_new();
    const LilvPlugin* found = findLv2Plugin(world, bundleOrUri, error);
    if (!found) {
        lilv_world_free(world);
        return nullptr;
    }
    std::unique_ptr<Lv2Plugin> hosted(new Lv2Plugin(world, found, settings));
    if (!hosted->instantiate(bundleOrUri, error)) return nullptr;
    return hosted;
}
