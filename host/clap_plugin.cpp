/*
 * Hosts one CLAP plug-in instance: load opens the library, picks a plug-in, creates it and records
 * its ports, parameters and presets, and the destructor undoes this in reverse. Parameter changes
 * queue in changes under changesLock and reach the plug-in through process or flushChanges, which
 * both hold audioLock so that they cannot overlap. Events the plug-in sends back go through
 * OutputList to takeOutput, which stores them under outputLock for automation and edits. Its
 * requests arrive through the host record, whose callbacks mostly set flags or lists on the object
 * for idleEditor to act on later. Until resume has started processing, process hands out silence.
 */
#include "host/clap_plugin.h"

#ifndef _WIN32
#include <poll.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "clap/clap_latency.h"
#include "host/plugin_loaders.h"
#include "host/shared_library.h"

namespace {

#ifdef _WIN32
const char* const kWindowApi = CLAP_WINDOW_API_WIN32;
#else
const char* const kWindowApi = CLAP_WINDOW_API_X11;
#endif

// Relies on the constructor having stored this in host_data, so the object must stay at one
// address for as long as the plug-in holds the host record.
ClapHostedPlugin& hostedOf(const clap_host* host) {
    return *static_cast<ClapHostedPlugin*>(host->host_data);
}

std::string versionText(const clap_version& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.revision);
}

// The events of a block or a flush, as the plug-in reads them.
struct InputList {
    // The list keeps a pointer to this object and a reference to the vector: do not copy or move
    // it, and leave the vector alone until the plug-in's call has returned.
    explicit InputList(const std::vector<clap_event_param_value>& changes) : events(changes) {
        list.ctx = this;
        list.size = [](const clap_input_events* self) {
            return static_cast<uint32_t>(static_cast<const InputList*>(self->ctx)->events.size());
        };
        // The pointer to the header serves for the whole event, because the header is the first
        // member of clap_event_param_value. An index past the end gives null.
        list.get = [](const clap_input_events* self, uint32_t index) -> const clap_event_header* {
            const auto& events = static_cast<const InputList*>(self->ctx)->events;
            return index < events.size() ? &events[index].header : nullptr;
        };
    }
    clap_input_events list;
    const std::vector<clap_event_param_value>& events;
};

}  // namespace

// The host's side of the extensions, each function finding its ClapHostedPlugin through
// the host record.
struct ClapHostTables {
    static const clap_host_params params;
    static const clap_host_state state;
    static const clap_host_gui gui;
    static const clap_host_timer_support timers;
    static const clap_host_posix_fd_support descriptors;
    static const clap_host_latency latency;
    static const clap_host_preset_load presetLoad;
};

// Like the tables below, this one is filled by position, so the functions must stand in the order
// in which the CLAP header declares them.
const clap_host_params ClapHostTables::params = {
    [](const clap_host* host, uint32_t flags) {
        // Other rescan flags are passed over: the list of parameters stays as open read it.
        if (flags & CLAP_PARAM_RESCAN_VALUES) ++hostedOf(host).rescans;
    },
    [](const clap_host*, clap_id, uint32_t) {},
    [](const clap_host* host) { hostedOf(host).flushRequested = true; },
};

// A plug-in marking its state dirty changes nothing here, as the state is read when saveState is
// called.
const clap_host_state ClapHostTables::state = {[](const clap_host*) {}};

// kivhost's windows keep the editor's size.
const clap_host_gui ClapHostTables::gui = {
    [](const clap_host*) {},
    [](const clap_host*, uint32_t, uint32_t) { return false; },
    [](const clap_host*) { return true; },
    [](const clap_host*) { return false; },
    [](const clap_host*, bool) {},
};

// The period is stored with the timer, but idleEditor calls on_timer without looking at it.
// Unregistering does not wind nextTimer back, so a stale id does not match a timer registered
// later.
const clap_host_timer_support ClapHostTables::timers = {
    [](const clap_host* host, uint32_t period, clap_id* id) {
        ClapHostedPlugin& self = hostedOf(host);
        if (!id) return false;
        *id = self.nextTimer++;
        self.timers.push_back({*id, period});
        return true;
    },
    [](const clap_host* host, clap_id id) {
        auto& timers = hostedOf(host).timers;
        const auto at = std::find_if(timers.begin(), timers.end(),
                                     [id](const ClapHostedPlugin::Timer& t) { return t.id == id; });
        if (at == timers.end()) return false;
        timers.erase(at);
        return true;
    },
};

// The flags are not kept, since idleEditor polls every descriptor for input. Modifying therefore
// only answers whether the descriptor is registered.
const clap_host_posix_fd_support ClapHostTables::descriptors = {
    [](const clap_host* host, int fd, uint32_t) {
        auto& descriptors = hostedOf(host).descriptors;
        // Refusing duplicates means that idleEditor serves a descriptor once per pass and that
        // erasing one entry unregisters it completely.
        if (fd < 0 || std::count(descriptors.begin(), descriptors.end(), fd)) return false;
        descriptors.push_back(fd);
        return true;
    },
    [](const clap_host* host, int fd, uint32_t) {
        const auto& descriptors = hostedOf(host).descriptors;
        return std::count(descriptors.begin(), descriptors.end(), fd) > 0;
    },
    [](const clap_host* host, int fd) {
        auto& descriptors = hostedOf(host).descriptors;
        const auto at = std::find(descriptors.begin(), descriptors.end(), fd);
        if (at == descriptors.end()) return false;
        descriptors.erase(at);
        return true;
    },
};

const clap_host_latency ClapHostTables::latency = {[](const clap_host*) {}};

const clap_host_preset_load ClapHostTables::presetLoad = {
    [](const clap_host* host, uint32_t, const char*, const char* key, int32_t, const char* msg) {
        // Null texts count as empty, since a std::string cannot be made from null: no key and the
        // message "bad" are kept as ": bad".
        hostedOf(host).presetFailures.push_back(std::string(key ? key : "") + ": " +
                                                (msg ? msg : ""));
    },
    [](const clap_host*, uint32_t, const char*, const char*) {},
};

// Fills in the host record before open hands its address to create_plugin, because the plug-in may
// call back through it from that moment on.
ClapHostedPlugin::ClapHostedPlugin(const HostSettings& hostSettings) : settings(hostSettings) {
    hostRecord.clap_version = kClapVersion;
    hostRecord.host_data = this;
    hostRecord.name = "kivhost";
    hostRecord.vendor = "Kiv";
    hostRecord.url = "";
    hostRecord.version = "1.0";
    hostRecord.get_extension = [](const clap_host* host, const char* id) {
        return host && id ? hostedOf(host).hostExtension(id) : nullptr;
    };
    // kivhost processes on request only and keeps its instances active as they are.
    hostRecord.request_restart = [](const clap_host*) {};
    hostRecord.request_process = [](const clap_host*) {};
    // A plug-in may ask for this from any thread, so the request is just noted; idleEditor takes
    // the flag and makes the call.
    hostRecord.request_callback = [](const clap_host* host) {
        hostedOf(host).callbackRequested = true;
    };
}

// Looks the id up in a fixed list. The tables are static, so the pointers stay valid whatever
// becomes of this object. Preset loading is offered under its current id and its older one, with
// the same table. Null tells the plug-in that the host lacks the extension.
const void* ClapHostedPlugin::hostExtension(const char* id) const {
    struct Extension {
        const char* id;
        const void* table;
    };
    static const Extension extensions[] = {
        {CLAP_EXT_PARAMS, &ClapHostTables::params},
        {CLAP_EXT_STATE, &ClapHostTables::state},
        {CLAP_EXT_GUI, &ClapHostTables::gui},
        {CLAP_EXT_TIMER_SUPPORT, &ClapHostTables::timers},
#ifndef _WIN32
        {CLAP_EXT_POSIX_FD_SUPPORT, &ClapHostTables::descriptors},
#endif
        {CLAP_EXT_LATENCY, &ClapHostTables::latency},
        {CLAP_EXT_PRESET_LOAD, &ClapHostTables::presetLoad},
        {CLAP_EXT_PRESET_LOAD_COMPAT, &ClapHostTables::presetLoad},
    };
    for (const Extension& extension : extensions)
        if (std::strcmp(id, extension.id) == 0) return extension.table;
    return nullptr;
}

std::unique_ptr<ClapHostedPlugin> ClapHostedPlugin::load(const std::string& plugin,
                                                         const HostSettings& settings,
                                                         std::string& error) {
    std::string file = plugin, id;
    const auto hash = plugin.rfind('#');
    // A '#' separates an id only straight after ".clap": "/p/a.clap#org.x" has it at 9, the five
    // characters from 4 are ".clap", and it splits into "/p/a.clap" and "org.x". In "/p#1/a.clap"
    // it belongs to the path. The test for 5 keeps hash - 5 from wrapping below zero.
    if (hash != std::string::npos && hash >= 5 && plugin.compare(hash - 5, 5, ".clap") == 0) {
        file = plugin.substr(0, hash);
        id = plugin.substr(hash + 1);
    }
    std::unique_ptr<ClapHostedPlugin> hosted(new ClapHostedPlugin(settings));
    // After a failure the half-opened object is destroyed on return, and its destructor releases
    // whatever open had reached.
    if (!hosted->open(file, id, error)) return nullptr;
    return hosted;
}

// Each step records how far it got in library, entryInitialised and instance, which the destructor
// reads. A new step that can fail must keep to this, setting its member as soon as there is
// something to release.
bool ClapHostedPlugin::open(const std::string& file, const std::string& id, std::string& error) {
    std::string why;
    library = openSharedLibrary(file, why);
    if (!library) {
        error = file + ": cannot load the library: " + why;
        return false;
    }
    // clap_entry is a data symbol, the address of a structure and not of a function.
    entry = static_cast<const clap_plugin_entry*>(findLibrarySymbol(library, "clap_entry"));
    if (!entry) {
        error = file + ": not a CLAP plug-in: it exports no clap_entry";
        return false;
    }
    // Checked before the entry's functions are used, as a version before 1.0 gives no promise
    // about the interface behind them.
    if (!clapVersionIsCompatible(entry->clap_version)) {
        error = file + ": its CLAP version " + versionText(entry->clap_version) +
                " is of the development series before 1.0";
        return false;
    }
    if (!entry->init || !entry->deinit || !entry->get_factory) {
        error = file + ": not a CLAP plug-in: its entry lacks functions";
        return false;
    }
    if (!entry->init(file.c_str())) {
        error = file + ": the file's init failed";
        return false;
    }
    // From here on deinit is owed, even when a later step fails. A failed init must not be
    // answered with deinit.
    entryInitialised = true;
    auto* factory =
        static_cast<const clap_plugin_factory*>(entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (!factory || !factory->get_plugin_count || !factory->get_plugin_descriptor ||
        !factory->create_plugin) {
        error = file + ": offers no plug-in factory";
        return false;
    }
    const clap_plugin_descriptor* chosen = nullptr;
    std::string ids;
    const uint32_t count = factory->get_plugin_count(factory);
    for (uint32_t i = 0; i < count; ++i) {
        const clap_plugin_descriptor* descriptor = factory->get_plugin_descriptor(factory, i);
        if (!descriptor || !descriptor->id) continue;
        ids += (ids.empty() ? "" : ", ") + std::string(descriptor->id);
        // Without an id, a plug-in is chosen only when the file's count is exactly 1. With a count
        // of 3 chosen stays null, and ids, holding all the names found, goes into the error.
        if (id.empty() ? count == 1 : id == descriptor->id) chosen = descriptor;
    }
    if (!chosen) {
        if (!id.empty())
            error = file + ": holds no plug-in of the id " + id + " (it holds " +
                    (ids.empty() ? "none" : ids) + ")";
        else if (ids.empty())
            error = file + ": holds no plug-in";
        else
            error = file + ": holds several plug-ins; name one as " + file + "#ID (" + ids + ")";
        return false;
    }
    // The descriptor's texts are copied, and null ones become empty strings.
    pluginId = chosen->id;
    name = chosen->name ? chosen->name : "";
    vendor = chosen->vendor ? chosen->vendor : "";
    version = chosen->version ? chosen->version : "";
    // The features are an array of strings ended by a null pointer: "audio-effect" and "stereo"
    // become "audio-effect stereo".
    for (const char* const* feature = chosen->features; feature && *feature; ++feature)
        features += (features.empty() ? "" : " ") + std::string(*feature);

    instance = factory->create_plugin(factory, &hostRecord, pluginId.c_str());
    if (!instance) {
        error = file + ": the plug-in " + pluginId + " could not be made";
        return false;
    }
    // CLAP wants an instance that refused init destroyed all the same, so instance stays set and
    // the destructor sees to it.
    if (!instance->init(instance)) {
        error = file + ": the plug-in " + pluginId + " refused init";
        return false;
    }
    pluginInitialised = true;
    // CLAP forbids asking for extensions before init, so these lines must stay below it. An
    // extension the plug-in lacks comes back null, and the methods test for that.
    auto extension = [this](const char* name) { return instance->get_extension(instance, name); };
    audioPorts = static_cast<const clap_plugin_audio_ports*>(extension(CLAP_EXT_AUDIO_PORTS));
    params = static_cast<const clap_plugin_params*>(extension(CLAP_EXT_PARAMS));
    gui = static_cast<const clap_plugin_gui*>(extension(CLAP_EXT_GUI));
    timerSupport = static_cast<const clap_plugin_timer_support*>(extension(CLAP_EXT_TIMER_SUPPORT));
#ifndef _WIN32
    fdSupport =
        static_cast<const clap_plugin_posix_fd_support*>(extension(CLAP_EXT_POSIX_FD_SUPPORT));
#endif
    stateExtension = static_cast<const clap_plugin_state*>(extension(CLAP_EXT_STATE));
    presetLoad = static_cast<const clap_plugin_preset_load*>(extension(CLAP_EXT_PRESET_LOAD));
    // Plug-ins that know only the older id of the preset-load extension are asked a second time
    // under that one.
    if (!presetLoad)
        presetLoad =
            static_cast<const clap_plugin_preset_load*>(extension(CLAP_EXT_PRESET_LOAD_COMPAT));

    // Keeps the channel count of each port and their sum for each direction. Input ports of 2 and
    // 1 channels give inputPorts {2, 1} and inputChannels 3, from which process cuts up its flat
    // channel arrays.
    if (audioPorts)
        for (bool input : {true, false}) {
            const uint32_t ports = audioPorts->count(instance, input);
            for (uint32_t p = 0; p < ports; ++p) {
                clap_audio_port_info info = {};
                if (!audioPorts->get(instance, p, input, &info)) {
                    error = file + ": the plug-in describes no audio port " + std::to_string(p);
                    return false;
                }
                (input ? inputPorts : outputPorts).push_back(info.channel_count);
                (input ? inputChannels : outputChannels) += static_cast<int>(info.channel_count);
            }
        }
    if (params) {
        const uint32_t count = params->count(instance);
        for (uint32_t p = 0; p < count; ++p) {
            clap_param_info info = {};
            if (!params->get_info(instance, p, &info)) {
                error = file + ": the plug-in describes no parameter " + std::to_string(p);
                return false;
            }
            // Ends the name by force, so that reading it as a C string later cannot run past the
            // array.
            info.name[sizeof info.name - 1] = 0;
            // The position in this list is the index by which the host names a parameter; the
            // plug-in itself goes by info.id, and indexOfParameter leads back from the one to the
            // other.
            parameters.push_back(info);
        }
    }
    presets = indexClapPresets(*entry, pluginId);
    return true;
}

// The order matters: the editor and the processing belong to the instance, the instance to the
// initialised entry, and all their code to the library, which is therefore closed last.
ClapHostedPlugin::~ClapHostedPlugin() {
    if (instance) {
        closeEditor();
        suspend();
        instance->destroy(instance);
    }
    if (entryInitialised) entry->deinit();
    if (library) closeSharedLibrary(library);
}

void ClapHostedPlugin::printIdentity() {
    std::printf("effect: %s\n", name.c_str());
    std::printf("interface: CLAP\n");
    std::printf("id: %s\n", pluginId.c_str());
    std::printf("vendor: %s\n", vendor.c_str());
    std::printf("version: %s\n", version.c_str());
    std::printf("features: %s\n", features.c_str());
    for (bool input : {true, false}) {
        const auto& ports = input ? inputPorts : outputPorts;
        std::printf("%s: %d\n", input ? "inputs" : "outputs",
                    input ? inputChannels : outputChannels);
        // Counts channels across the ports in the order process expects them: ports of 2 and 1
        // channels print pins 0 and 1 under port 0 and pin 2 under port 1.
        int pin = 0;
        for (size_t p = 0; p < ports.size(); ++p) {
            clap_audio_port_info info = {};
            // Asked again for the name, as open keeps only the channel counts. The zeroed info
            // leaves an empty name if the plug-in fills in nothing.
            audioPorts->get(instance, static_cast<uint32_t>(p), input, &info);
            info.name[sizeof info.name - 1] = 0;
            for (uint32_t c = 0; c < ports[p]; ++c)
                std::printf("  %d: port %d \"%s\" channel %u\n", pin++, static_cast<int>(p),
                            info.name, c);
        }
    }
}

std::string ClapHostedPlugin::effectName() {
    return name;
}

std::string ClapHostedPlugin::parameterName(int index) {
    // An index out of range throws std::out_of_range, a negative one too, since the cast turns it
    // into a huge value. The other lookups by index behave alike.
    return parameters.at(static_cast<size_t>(index)).name;
}

std::string ClapHostedPlugin::parameterLabel(int index) {
    (void)index;
    return "";  // a CLAP parameter's text carries its unit
}

std::string ClapHostedPlugin::parameterDisplay(int index) {
    // This lookup comes first on purpose: it throws when there are no parameters, and when there
    // are some, params is not null.
    const clap_param_info& info = parameters.at(static_cast<size_t>(index));
    double value = 0.0;
    params->get_value(instance, info.id, &value);
    char text[256] = {};
    if (params->value_to_text(instance, info.id, value, text, sizeof text)) {
        text[sizeof text - 1] = 0;
        return text;
    }
    // The plug-in gave no text, so the bare number is shown, 0.5 as "0.5".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Asks the plug-in, so a change still waiting in the queue does not show yet.
float ClapHostedPlugin::parameter(int index) {
    double value = 0.0;
    params->get_value(instance, parameters.at(static_cast<size_t>(index)).id, &value);
    return static_cast<float>(value);
}

ParameterRange ClapHostedPlugin::parameterRange(int index) {
    const clap_param_info& info = parameters.at(static_cast<size_t>(index));
    return {static_cast<float>(info.min_value), static_cast<float>(info.max_value)};
}

// Once activated, the change waits in the queue for the next block or flush.
void ClapHostedPlugin::setParameter(int index, float value) {
    automate(index, value);
    // Before activation the plug-in takes it at once, through flush.
    if (!activated) flushChanges(false);
}

std::string ClapHostedPlugin::programName(int index) {
    return presets.at(static_cast<size_t>(index)).name;
}

void ClapHostedPlugin::setProgram(int index) {
    // The preset lies inside the plug-in, so there is no path to give and the load key alone names
    // it. A failure the plug-in reports arrives in presetFailures through the host's table.
    const ClapPreset& preset = presets.at(static_cast<size_t>(index));
    if (presetLoad)
        presetLoad->from_location(instance, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr,
                                  preset.loadKey.c_str());
}

void ClapHostedPlugin::resume() {
    // A second call is harmless. Blocks of 1 to blockSize frames are promised here, so process
    // must not be given more. If start_processing fails, the plug-in stays activated but process
    // gives silence.
    if (activated) return;
    activated = instance->activate(instance, settings.sampleRate, 1,
                                   static_cast<uint32_t>(settings.blockSize));
    // kivhost's audio thread is whichever thread processes.
    if (activated) processing = instance->start_processing(instance);
}

void ClapHostedPlugin::suspend() {
    if (!activated) return;
    {
        // Waits for a block in progress to end. Once processing is false, later blocks no longer
        // enter the plug-in, so deactivating can follow outside the lock.
        std::lock_guard<std::mutex> audio(audioLock);
        if (processing) instance->stop_processing(instance);
        processing = false;
    }
    instance->deactivate(instance);
    activated = false;
}

void ClapHostedPlugin::takeOutput(const clap_event_header* event) {
    // Type numbers have their known meaning only in the core event space, so events of other
    // spaces are dropped.
    if (!event || event->size < sizeof(clap_event_header) ||
        event->space_id != CLAP_CORE_EVENT_SPACE_ID)
        return;
    std::lock_guard<std::mutex> lock(outputLock);
    if (event->type == CLAP_EVENT_PARAM_VALUE && event->size >= sizeof(clap_event_param_value)) {
        clap_event_param_value change;
        // Copied out, because the event belongs to the plug-in and need not outlive this call. The
        // size was tested first, so the copy stays within the event.
        std::memcpy(&change, event, sizeof change);
        const int index = indexOfParameter(change.param_id);
        if (index < 0) return;
        // A value goes into both lists, as float for automation and in full precision for edits;
        // gestures go to edits alone. Events for unknown parameter ids are dropped.
        automationEvents.push_back({index, static_cast<float>(change.value)});
        editEvents.push_back({EditKind::value, index, change.value});
    } else if ((event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN ||
                event->type == CLAP_EVENT_PARAM_GESTURE_END) &&
               event->size >= sizeof(clap_event_param_gesture)) {
        clap_event_param_gesture gesture;
        std::memcpy(&gesture, event, sizeof gesture);
        const int index = indexOfParameter(gesture.param_id);
        if (index < 0) return;
        editEvents.push_back(
            {event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? EditKind::begin : EditKind::end, index,
             0.0});
    }
}

int ClapHostedPlugin::indexOfParameter(clap_id id) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == id) return static_cast<int>(i);
    return -1;
}

namespace {

// The plug-in's events, which the host copies as they come.
struct OutputList {
    explicit OutputList(ClapHostedPlugin& owner,
                        void (*take)(ClapHostedPlugin&, const clap_event_header*))
        : host(owner), taker(take) {
        list.ctx = this;
        // Answers true even for events that takeOutput ignores, so the plug-in has no cause to
        // think the list full. The context points to this object, which must not be copied or
        // moved.
        list.try_push = [](const clap_output_events* self, const clap_event_header* event) {
            auto* out = static_cast<OutputList*>(self->ctx);
            out->taker(out->host, event);
            return true;
        };
    }
    clap_output_events list;
    ClapHostedPlugin& host;
    void (*taker)(ClapHostedPlugin&, const clap_event_header*);
};

}  // namespace

// Hands the queued changes to the plug-in outside a block, under audioLock because CLAP forbids
// flush alongside process. With unlessProcessing set it gives up when the lock is taken, leaving
// the queue and flushRequested for later; otherwise it waits.
void ClapHostedPlugin::flushChanges(bool unlessProcessing) {
    if (!params || !params->flush) return;
    std::unique_lock<std::mutex> audio(audioLock, std::defer_lock);
    if (!unlessProcessing)
        audio.lock();
    else if (!audio.try_lock())
        return;
    std::vector<clap_event_param_value> block;
    {
        std::lock_guard<std::mutex> lock(changesLock);
        // Swapping empties the queue in one short step, so changesLock is not held during the
        // plug-in's call and automate can go on queueing.
        block.swap(changes);
    }
    // Cleared before the call, so that a request the plug-in makes during flush survives for the
    // next round.
    flushRequested = false;
    InputList in(block);
    OutputList out(*this, [](ClapHostedPlugin& host, const clap_event_header* event) {
        host.takeOutput(event);
    });
    params->flush(instance, &in.list, &out.list);
}

// inputs and outputs hold one pointer per channel, all ports in a row, inputChannels and
// outputChannels of them. The lock keeps flushes and suspend out for the whole block.
void ClapHostedPlugin::process(float** inputs, float** outputs, int frames) {
    std::lock_guard<std::mutex> audio(audioLock);
    std::vector<clap_event_param_value> block;
    {
        std::lock_guard<std::mutex> lock(changesLock);
        block.swap(changes);
    }
    std::vector<clap_audio_buffer> ins(inputPorts.size()), outs(outputPorts.size());
    int at = 0;
    // at is the first channel of port p: with ports of 2 and 1 channels, port 0 starts at inputs +
    // 0 and port 1 at inputs + 2.
    for (size_t p = 0; p < inputPorts.size(); at += static_cast<int>(inputPorts[p++])) {
        ins[p] = {};
        ins[p].data32 = inputs + at;
        ins[p].channel_count = inputPorts[p];
    }
    at = 0;
    for (size_t p = 0; p < outputPorts.size(); at += static_cast<int>(outputPorts[p++])) {
        outs[p] = {};
        outs[p].data32 = outputs + at;
        outs[p].channel_count = outputPorts[p];
    }
    InputList in(block);
    OutputList out(*this, [](ClapHostedPlugin& host, const clap_event_header* event) {
        host.takeOutput(event);
    });
    // Zeroed, so transport stays null, which tells the plug-in that the host runs freely without a
    // timeline.
    clap_process call = {};
    call.steady_time = steadyTime;
    call.frames_count = static_cast<uint32_t>(frames);
    call.audio_inputs = ins.data();
    call.audio_outputs = outs.data();
    call.audio_inputs_count = static_cast<uint32_t>(ins.size());
    call.audio_outputs_count = static_cast<uint32_t>(outs.size());
    call.in_events = &in.list;
    call.out_events = &out.list;
    // While processing is off the plug-in is not called, and the error status leads to the silence
    // below.
    const int32_t status = processing ? instance->process(instance, &call) : CLAP_PROCESS_ERROR;
    // Advances for failed blocks too, so the time keeps in step with the frames asked for.
    steadyTime += frames;
    // A block the plug-in could not process is silence.
    if (status == CLAP_PROCESS_ERROR)
        for (int c = 0; c < outputChannels; ++c) std::fill_n(outputs[c], frames, 0.0f);
}

bool ClapHostedPlugin::editorSize(int& width, int& height, std::string& error) {
    if (!gui) {
        error = "the plug-in has no editor";
        return false;
    }
    // The first call creates the editor, for CLAP gives a size only after that. It stays for
    // openEditor and later calls until closeEditor destroys it, even if get_size fails below.
    if (!guiCreated) {
        if (!gui->is_api_supported(instance, kWindowApi, false)) {
            error = std::string("the plug-in has no embedded ") + kWindowApi + " editor";
            return false;
        }
        if (!gui->create(instance, kWindowApi, false)) {
            error = "the plug-in's editor could not be made";
            return false;
        }
        guiCreated = true;
        gui->set_scale(instance, 1.0);
    }
    uint32_t w = 0, h = 0;
    if (!gui->get_size(instance, &w, &h) || w == 0 || h == 0) {
        error = "the plug-in gives no size for its editor";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Goes through editorSize for its side effect, as set_parent needs a created editor; the size
// itself is not used.
bool ClapHostedPlugin::openEditor(void* parent, std::string& error) {
    int width, height;
    if (!editorSize(width, height, error)) return false;
    clap_window window = {};
    window.api = kWindowApi;
#ifdef _WIN32
    window.win32 = parent;
#else
    // An X11 window is a number that travels inside the pointer, not an address to follow.
    window.x11 = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent));
#endif
    if (!gui->set_parent(instance, &window)) {
        error = "the plug-in's editor would not open in the window";
        return false;
    }
    gui->show(instance);
    return true;
}

void ClapHostedPlugin::idleEditor() {
    // exchange clears the flag before the call, so a callback requested from within on_main_thread
    // is kept for the next idle.
    if (callbackRequested.exchange(false) && instance->on_main_thread)
        instance->on_main_thread(instance);
    // The editor's edits, unless a block being processed takes them.
    if (flushRequested) flushChanges(true);
#ifndef _WIN32
    // The descriptors with events waiting, then every timer: kivhost's timers fire at
    // each of its idles, which come about as often as the editors' usual period.
    const std::vector<int> waiting = descriptors;
    // Walks a copy, because on_fd may register or unregister descriptors and so change the list
    // underway. The timers below are copied for the same reason.
    for (int fd : waiting) {
        pollfd ready = {fd, POLLIN, 0};
        // A timeout of 0 makes poll return at once. It reports POLLERR and POLLHUP unasked, so
        // input with a hang-up reaches the plug-in as read and error together.
        if (fdSupport && poll(&ready, 1, 0) > 0 && (ready.revents & (POLLIN | POLLERR | POLLHUP)))
            fdSupport->on_fd(instance, fd,
                             (ready.revents & POLLIN ? CLAP_POSIX_FD_READ : 0) |
                                 (ready.revents & (POLLERR | POLLHUP) ? CLAP_POSIX_FD_ERROR : 0));
    }
#endif
    const std::vector<Timer> due = timers;
    for (const Timer& timer : due)
        if (timerSupport) timerSupport->on_timer(instance, timer.id);
}

void ClapHostedPlugin::closeEditor() {
    if (guiCreated) gui->destroy(instance);
    guiCreated = false;
    // Flushes after the editor is gone and waits for a running block, so that its last edits are
    // still collected.
    if (flushRequested) flushChanges(false);
}

std::vector<AutomationEvent> ClapHostedPlugin::automation() {
    // Must come before outputLock is taken: the flush may enter takeOutput, which locks the same
    // mutex, and the thread would wait for itself.
    if (flushRequested) flushChanges(true);
    std::lock_guard<std::mutex> lock(outputLock);
    return automationEvents;
}

// Returns a copy without flushing first, unlike automation, so edits still inside the plug-in are
// not in it.
std::vector<ClapHostedPlugin::Edit> ClapHostedPlugin::edits() {
    std::lock_guard<std::mutex> lock(outputLock);
    return editEvents;
}

void ClapHostedPlugin::automate(int index, float value) {
    const clap_param_info& info = parameters.at(static_cast<size_t>(index));
    // The zeroed header puts the change at time 0, the start of the block that takes it.
    clap_event_param_value change = {};
    change.header.size = sizeof change;
    change.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
    change.header.type = CLAP_EVENT_PARAM_VALUE;
    change.param_id = info.id;
    change.cookie = info.cookie;
    // Here and on the next line, -1 matches any note, port, channel and key, so the change applies
    // to the whole parameter.
    change.note_id = -1;
    change.port_index = change.channel = change.key = -1;
    change.value = value;
    std::lock_guard<std::mutex> lock(changesLock);
    changes.push_back(change);
}

// The next activation is at the new rate and largest block.
bool ClapHostedPlugin::restart(float sampleRate, int blockSize) {
    // CLAP takes the rate and block size in activate, so a running plug-in has to be deactivated
    // first. The caller must call resume before process gives sound again.
    suspend();
    settings.sampleRate = sampleRate;
    settings.blockSize = blockSize;
    return true;
}

bool ClapHostedPlugin::inPlaceAllowed(std::string& why) {
    if (!audioPorts) return true;
    // Tests only positions that have both an input and an output port: with 1 input and 2 outputs,
    // output port 0 alone is asked.
    for (uint32_t p = 0; p < inputPorts.size() && p < outputPorts.size(); ++p) {
        clap_audio_port_info info = {};
        if (!audioPorts->get(instance, p, false, &info) || info.in_place_pair == CLAP_INVALID_ID) {
            why = "the plug-in's output port " + std::to_string(p) +
                  " names no input port it may share its buffers with (in_place_pair)";
            return false;
        }
    }
    return true;
}

// Asks without creating the editor, which editorSize would do.
bool ClapHostedPlugin::hasEditor(std::string& why) {
    if (!gui) {
        why = "the plug-in has no gui extension";
        return false;
    }
    if (!gui->is_api_supported(instance, kWindowApi, false)) {
        why = std::string("the plug-in has no embedded ") + kWindowApi + " editor";
        return false;
    }
    return true;
}

namespace {

// Saving appends to bytes; at is the read position and serves restoring alone.
struct StreamBytes {
    std::vector<uint8_t> bytes;
    size_t at = 0;
};

}  // namespace

bool ClapHostedPlugin::saveState(std::vector<uint8_t>& state, std::string& why) {
    if (!stateExtension) {
        why = "the plug-in has no state extension";
        return false;
    }
    StreamBytes into;
    // Takes each piece whole and reports its full size, so a plug-in may write its state in as
    // many pieces as it likes.
    clap_ostream stream = {&into, [](const clap_ostream* out, const void* buffer, uint64_t size) {
                               auto* bytes = static_cast<StreamBytes*>(out->ctx);
                               const auto* from = static_cast<const uint8_t*>(buffer);
                               bytes->bytes.insert(bytes->bytes.end(), from, from + size);
                               return static_cast<int64_t>(size);
                           }};
    if (!stateExtension->save(instance, &stream)) {
        why = "the plug-in's state save failed";
        return false;
    }
    // Set only on success: after a failed save the caller's state is as it was.
    state = into.bytes;
    return true;
}

bool ClapHostedPlugin::restoreState(const std::vector<uint8_t>& state) {
    if (!stateExtension) return false;
    StreamBytes from;
    from.bytes = state;
    // Gives what is left when more is asked, then 0 for the end: 10 bytes read in eights come as
    // 8, 2 and 0. The test of count spares memcpy the null pointer that an empty vector's data may
    // return.
    clap_istream stream = {&from, [](const clap_istream* in, void* buffer, uint64_t size) {
                               auto* bytes = static_cast<StreamBytes*>(in->ctx);
                               const uint64_t left = bytes->bytes.size() - bytes->at;
                               const uint64_t count = size < left ? size : left;
                               if (count)
                                   std::memcpy(buffer, bytes->bytes.data() + bytes->at, count);
                               bytes->at += count;
                               return static_cast<int64_t>(count);
                           }};
    // A project's state replaces the changes the host had not handed over yet.
    {
        std::lock_guard<std::mutex> lock(changesLock);
        changes.clear();
    }
    return stateExtension->load(instance, &stream);
}

std::unique_ptr<HostedPlugin> loadClapPlugin(const std::string& plugin,
                                             const HostSettings& settings, std::string& error) {
    return ClapHostedPlugin::load(plugin, settings, error);
}
