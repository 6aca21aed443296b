/*
 * Carries one plug-in instance between the host's calls and the effect. create hands out the
 * record, whose functions find the object again through of(); init makes the effect and its
 * editor, and activate and startProcessing must both come before process. The host's parameter
 * events gather in pending and reach the effect ahead of the audio, while edits reported by the
 * effect wait in edits until process or flush sends them out. onMainThread compares the caller
 * with the thread init stored; process, flush and reset share inAudioCall, so one refuses to start
 * inside another.
 */
#include "formats/clap/clap_effect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "formats/adapter/effect_state.h"
#include "formats/clap/clap_module.h"
#include "formats/clap/clap_presets.h"

namespace {

// The rate and block size the effect is made at, until activate gives the host's.
constexpr double kInitialRate = 44100.0;
constexpr int kInitialBlock = 512;
constexpr uint32_t kLargestBlock = 0x7fffffff;
// A saved state is a few kilobytes; a stream beyond this is no state of ours.
constexpr std::size_t kLargestState = 1 << 16;
constexpr uint32_t kStereo = 2;

}  // namespace

// The host gets a pointer to the record inside the object and owns the object through it: nothing
// but destroy deletes it, even where init failed or was not called.
const clap_plugin* ClapEffect::create(const ClapModule& module, const clap_host* host) {
    // A host of the 0.x series, or without the functions every host has, is refused.
    if (!host || !clapVersionIsCompatible(host->clap_version) || !host->get_extension)
        return nullptr;
    ClapEffect* effect = new (std::nothrow) ClapEffect(module, host);
    return effect ? &effect->record : nullptr;
}

ClapEffect* ClapEffect::of(const clap_plugin* plugin) {
    if (!plugin || !plugin->plugin_data) return nullptr;
    auto* effect = static_cast<ClapEffect*>(plugin->plugin_data);
    // plugin_data alone is not enough: the record must be the very one inside the object, so a
    // copy of it that still carries the pointer is refused.
    return &effect->record == plugin ? effect : nullptr;
}

ClapEffect::ClapEffect(const ClapModule& owner, const clap_host* owningHost)
    : module(owner), host(owningHost) {
    record.desc = &module.descriptor();
    record.plugin_data = this;
    // These lambdas capture nothing, which is what lets them convert to the plain function
    // pointers of the C record.
    record.init = [](const clap_plugin* plugin) {
        ClapEffect* effect = of(plugin);
        return effect && effect->init();
    };
    record.destroy = [](const clap_plugin* plugin) {
        if (ClapEffect* effect = of(plugin)) effect->destroy();
    };
    record.activate = [](const clap_plugin* plugin, double rate, uint32_t minFrames,
                         uint32_t maxFrames) {
        ClapEffect* effect = of(plugin);
        return effect && effect->activate(rate, minFrames, maxFrames);
    };
    record.deactivate = [](const clap_plugin* plugin) {
        if (ClapEffect* effect = of(plugin)) effect->deactivate();
    };
    record.start_processing = [](const clap_plugin* plugin) {
        ClapEffect* effect = of(plugin);
        return effect && effect->startProcessing();
    };
    record.stop_processing = [](const clap_plugin* plugin) {
        if (ClapEffect* effect = of(plugin)) effect->stopProcessing();
    };
    record.reset = [](const clap_plugin* plugin) {
        if (ClapEffect* effect = of(plugin)) effect->reset();
    };
    record.process = [](const clap_plugin* plugin, const clap_process* block) {
        ClapEffect* effect = of(plugin);
        return effect ? effect->process(block) : CLAP_PROCESS_ERROR;
    };
    record.get_extension = [](const clap_plugin* plugin, const char* id) -> const void* {
        ClapEffect* effect = of(plugin);
        return effect ? effect->extension(id) : nullptr;
    };
    // Nothing is asked for through request_callback.
    record.on_main_thread = [](const clap_plugin*) {};
}

// Succeeds once. A failed attempt leaves instance and gui empty and initialised false, so the
// calls that need them go on being refused.
bool ClapEffect::init() {
    if (initialised) return false;
    instance.reset(new (std::nothrow) EffectInstance(module.plugin(), kInitialRate, kInitialBlock));
    if (!instance || !instance->made()) {
        instance.reset();
        return false;
    }
    // The editor keeps a reference to the effect, so the effect is made first and must outlive it;
    // destroy releases them in the opposite order.
    gui.reset(new (std::nothrow) ClapEditor(*instance, host));
    if (!gui) {
        instance.reset();
        return false;
    }
    hostParams = static_cast<const clap_host_params*>(host->get_extension(host, CLAP_EXT_PARAMS));
    hostPresets =
        static_cast<const clap_host_preset_load*>(host->get_extension(host, CLAP_EXT_PRESET_LOAD));
    // A host may know the extension only by its compat id; either answer is used as the same
    // table.
    if (!hostPresets)
        hostPresets = static_cast<const clap_host_preset_load*>(
            host->get_extension(host, CLAP_EXT_PRESET_LOAD_COMPAT));
    instance->setEditListener(this);
    // The thread is stored before initialised is set, because onMainThread trusts the stored id as
    // soon as the flag is true.
    mainThread = std::this_thread::get_id();
    initialised = true;
    return true;
}

void ClapEffect::destroy() {
    // The host gives the instance up, whatever state it left it in: the editor closes and
    // processing ends before the effect goes.
    if (gui) gui->destroy();
    // activate left the effect resumed, so it gets its suspend here. Calling deactivate instead
    // would skip that on a thread other than init's.
    if (active) {
        processing = false;
        instance->suspend();
        active = false;
    }
    // The effect holds this object as its listener; it is cleared first so that the teardown below
    // cannot report an edit to an object about to go.
    if (instance) instance->setEditListener(nullptr);
    gui.reset();
    instance.reset();
    delete this;
}

bool ClapEffect::activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
    // The negated comparison is true for NaN as well as for 0 and below, and isfinite bars
    // infinity. kLargestBlock is the largest 32-bit int, so maxFrames survives the cast to int
    // below.
    if (!onMainThread() || active || !(sampleRate > 0.0) || !std::isfinite(sampleRate) ||
        minFrames < 1 || minFrames > maxFrames || maxFrames > kLargestBlock)
        return false;
    // As a VST 2 host starts an effect: rate and block size, then a suspend and a resume.
    instance->setSampleRate(sampleRate);
    instance->setBlockSize(static_cast<int>(maxFrames));
    instance->suspend();
    instance->resume();
    // At least 1, since minFrames is and maxFrames is no smaller. process relies on that: with 0
    // its loop over the parts would not advance. It is stored before active lets process in.
    largestBlock = maxFrames;
    active = true;
    return true;
}

void ClapEffect::deactivate() {
    if (!onMainThread() || !active) return;
    // Cleared here too, so that after the next activate the host has to call startProcessing
    // again.
    processing = false;
    instance->suspend();
    active = false;
}

// Changes only the flag process tests; the effect itself was resumed by activate. A second start
// without a stop between is refused.
bool ClapEffect::startProcessing() {
    if (!active || processing) return false;
    processing = true;
    return true;
}

void ClapEffect::stopProcessing() {
    processing = false;
}

void ClapEffect::reset() {
    // The same guard as in process and flush: a suspend in the middle of a block would pull the
    // effect's state from under it.
    AudioCall call(inAudioCall);
    if (!call.entered || !active) return;
    // The effect's delay lines and meters start again; the parameters stay.
    instance->suspend();
    instance->resume();
}

// Takes exactly one buffer of two 32-bit channels with both pointers set; a buffer that carries
// only 64-bit samples has no data32 and is refused.
bool ClapEffect::channels(const clap_audio_buffer* buffers, uint32_t count, float** out) const {
    if (!buffers || count != 1 || buffers[0].channel_count != kStereo || !buffers[0].data32)
        return false;
    out[0] = buffers[0].data32[0];
    out[1] = buffers[0].data32[1];
    return out[0] && out[1];
}

int32_t ClapEffect::process(const clap_process* block) {
    if (!block || !active || !processing) return CLAP_PROCESS_ERROR;
    AudioCall call(inAudioCall);
    if (!call.entered) return CLAP_PROCESS_ERROR;
    // The host's changes hold even for a block that cannot be processed.
    takeEvents(block->in_events);
    if (!pending.empty()) pending.applyTo(*instance);
    float* inputs[2];
    float* outputs[2];
    // The arrays are filled only as far as these tests get, so nothing outside the playable branch
    // may read them.
    const bool playable = block->frames_count > 0 &&
                          channels(block->audio_inputs, block->audio_inputs_count, inputs) &&
                          channels(block->audio_outputs, block->audio_outputs_count, outputs);
    if (playable) {
        // A block longer than activate allowed is processed in parts that are not.
        for (uint32_t done = 0; done < block->frames_count;) {
            // With largestBlock 512, a block of 1200 frames runs as parts of 512, 512 and 176,
            // starting at frames 0, 512 and 1024.
            const uint32_t part = std::min(block->frames_count - done, largestBlock);
            float* in[2] = {inputs[0] + done, inputs[1] + done};
            float* out[2] = {outputs[0] + done, outputs[1] + done};
            instance->process(in, out, static_cast<int>(part));
            done += part;
        }
        // A bit set here would tell the host that a channel holds one constant value, and it might
        // then disregard the samples just written.
        block->audio_outputs[0].constant_mask = 0;
    }
    sendEdits(block->out_events);
    return playable ? CLAP_PROCESS_CONTINUE : CLAP_PROCESS_ERROR;
}

bool ClapEffect::parameterChange(const clap_event_header* event, int& index, float& value) const {
    // The size is tested first, so that the copy below stays within the event the host passed.
    if (!event || event->size < sizeof(clap_event_param_value) ||
        event->space_id != CLAP_CORE_EVENT_SPACE_ID || event->type != CLAP_EVENT_PARAM_VALUE)
        return false;
    clap_event_param_value change;
    std::memcpy(&change, event, sizeof change);
    // The id doubles as the index into the parameters, so this bound guards the lookups that
    // follow. NaN has to go here because it would pass both comparisons of the clamp.
    if (change.param_id >= parameterCount() || !std::isfinite(change.value)) return false;
    index = static_cast<int>(change.param_id);
    // Values outside the range are clamped, not refused: with a top of 4, -0.5 becomes 0, 5.5
    // becomes 4 and 2.5 stays.
    const double top = parameterMaximum(instance->description().parameters[index]);
    value = static_cast<float>(change.value < 0.0 ? 0.0 : change.value > top ? top : change.value);
    return true;
}

// Collects the changes without touching the effect; the caller applies them. Event times are not
// read, so in process a change holds from the first frame of the block.
void ClapEffect::takeEvents(const clap_input_events* in) {
    if (!in || !in->size || !in->get) return;
    const uint32_t count = in->size(in);
    for (uint32_t i = 0; i < count; ++i) {
        int index;
        float value;
        if (parameterChange(in->get(in, i), index, value)) pending.set(index, value);
    }
}

void ClapEffect::sendEdits(const clap_output_events* out) {
    if (!out || !out->try_push || edits.empty()) return;
    // Each edit goes out as gesture begin, value, gesture end. If the begin is refused, nothing
    // follows it; once it is accepted, the end is pushed even when the value was not, so the host
    // is not left with an open gesture. The result tells take whether the value itself went out.
    edits.take([out](int index, float value) {
        clap_event_param_gesture gesture = {};
        gesture.header.size = sizeof gesture;
        gesture.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
        gesture.header.type = CLAP_EVENT_PARAM_GESTURE_BEGIN;
        gesture.header.flags = CLAP_EVENT_IS_LIVE;
        gesture.param_id = static_cast<clap_id>(index);
        clap_event_param_value change = {};
        change.header.size = sizeof change;
        change.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
        change.header.type = CLAP_EVENT_PARAM_VALUE;
        change.header.flags = CLAP_EVENT_IS_LIVE;
        change.param_id = static_cast<clap_id>(index);
        // In CLAP, -1 is the wildcard: the change concerns the parameter as a whole, not one note,
        // port, channel or key.
        change.note_id = -1;
        change.port_index = change.channel = change.key = -1;
        change.value = value;
        if (!out->try_push(out, &gesture.header)) return false;
        const bool sent = out->try_push(out, &change.header);
        gesture.header.type = CLAP_EVENT_PARAM_GESTURE_END;
        out->try_push(out, &gesture.header);
        return sent;
    });
}

// Only queues the edit, as the host's event list is at hand in process and flush alone. The
// request for a flush gets it out even when no audio is running.
void ClapEffect::parameterEdited(int index, float value) {
    edits.post(index, value);
    if (hostParams && hostParams->request_flush) hostParams->request_flush(host);
}

void ClapEffect::flush(const clap_input_events* in, const clap_output_events* out) {
    // While active the audio thread flushes (whichever it is), else the main thread.
    if (!initialised || (!active && !onMainThread())) return;
    AudioCall call(inAudioCall);
    if (!call.entered) return;
    takeEvents(in);
    pending.applyTo(*instance);
    sendEdits(out);
}

uint32_t ClapEffect::portCount(bool input) const {
    (void)input;
    return onMainThread() ? 1 : 0;
}

bool ClapEffect::portInfo(uint32_t index, bool input, clap_audio_port_info* info) const {
    if (!onMainThread() || index != 0 || !info) return false;
    std::memset(info, 0, sizeof *info);
    info->id = 0;
    std::strcpy(info->name, input ? "Stereo In" : "Stereo Out");
    info->flags = CLAP_AUDIO_PORT_IS_MAIN;
    info->channel_count = kStereo;
    info->port_type = CLAP_PORT_STEREO;
    info->in_place_pair = 0;  // the other direction's port, of the same id
    return true;
}

// Being 0 until init has made the effect, this also makes the index tests elsewhere fail before
// they can reach a null instance.
uint32_t ClapEffect::parameterCount() const {
    return instance ? static_cast<uint32_t>(instance->parameterCount()) : 0;
}

bool ClapEffect::parameterInfo(uint32_t index, clap_param_info* info) const {
    if (!onMainThread() || index >= parameterCount() || !info) return false;
    const ParameterNaming& parameter = instance->description().parameters[index];
    std::memset(info, 0, sizeof *info);
    info->id = index;
    info->flags = CLAP_PARAM_IS_AUTOMATABLE;
    if (parameter.kind == ParameterKind::stepped) info->flags |= CLAP_PARAM_IS_STEPPED;
    char name[64];
    instance->parameterName(static_cast<int>(index), name);
    // The memset above left the last byte zero, so a name cut at this length is still terminated.
    std::strncpy(info->name, name, sizeof info->name - 1);
    info->min_value = 0.0;
    info->max_value = parameterMaximum(parameter);
    // Taken from the module, not from the instance, whose present value may already have been
    // changed.
    info->default_value = module.defaults()[index];
    return true;
}

bool ClapEffect::parameterValue(clap_id id, double* value) const {
    if (!onMainThread() || id >= parameterCount() || !value) return false;
    *value = instance->parameter(static_cast<int>(id));
    return true;
}

bool ClapEffect::valueToText(clap_id id, double value, char* text, uint32_t capacity) {
    if (!onMainThread() || id >= parameterCount() || !std::isfinite(value)) return false;
    // The text is worked out from the whole set of current values plus the one asked about. The
    // set is a copy, so asking for a text changes no parameter.
    std::vector<float> current(parameterCount());
    for (uint32_t i = 0; i < current.size(); ++i)
        current[i] = instance->parameter(static_cast<int>(i));
    return module.valueTexts().text(current.data(), static_cast<int>(current.size()),
                                    static_cast<int>(id), static_cast<float>(value), text,
                                    capacity);
}

bool ClapEffect::textToValue(clap_id id, const char* text, double* value) {
    if (!onMainThread() || id >= parameterCount() || !text || !value) return false;
    std::vector<float> current(parameterCount());
    for (uint32_t i = 0; i < current.size(); ++i)
        current[i] = instance->parameter(static_cast<int>(i));
    // Filled by the lookup; the host's value is written only on success, so a text that yields
    // none leaves it as it was.
    float found;
    if (!module.valueTexts().value(current.data(), static_cast<int>(current.size()),
                                   static_cast<int>(id), text, found))
        return false;
    *value = found;
    return true;
}

// Loading a state or a program can change many parameters at once, so the host is asked to read
// all the values again.
void ClapEffect::tellValuesChanged() {
    if (hostParams && hostParams->rescan) hostParams->rescan(host, CLAP_PARAM_RESCAN_VALUES);
}

bool ClapEffect::save(const clap_ostream* stream) {
    if (!onMainThread() || !stream || !stream->write) return false;
    const std::vector<uint8_t> state = saveEffectState(*instance);
    for (std::size_t done = 0; done < state.size();) {
        // A stream may take less than it is offered: if 1000 of 3000 bytes are taken, the next
        // turn offers the other 2000. Zero counts as failure, since the loop would otherwise never
        // end.
        const int64_t wrote = stream->write(stream, state.data() + done, state.size() - done);
        if (wrote <= 0 || static_cast<uint64_t>(wrote) > state.size() - done) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool ClapEffect::load(const clap_istream* stream) {
    if (!onMainThread() || !stream || !stream->read) return false;
    std::vector<uint8_t> state;
    uint8_t chunk[4096];
    // The whole stream is gathered before the effect is touched, so a read error or an excess of
    // data leaves the effect as it was. A read of 0 is the end; 65536 bytes in total still pass,
    // one more does not.
    for (;;) {
        const int64_t got = stream->read(stream, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0 || static_cast<uint64_t>(got) > sizeof chunk) return false;
        if (state.size() + static_cast<std::size_t>(got) > kLargestState) return false;
        state.insert(state.end(), chunk, chunk + got);
    }
    if (loadEffectState(*instance, state.data(), state.size()) != StateLoad::loaded) return false;
    tellValuesChanged();
    return true;
}

uint32_t ClapEffect::latency() const {
    return 0;
}

bool ClapEffect::loadPreset(uint32_t kind, const char* location, const char* key) {
    if (!onMainThread()) return false;
    int program = 0;
    // A preset inside the plug-in has no file, so a location must be absent, and the key alone
    // selects the program.
    if (kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && !location &&
        programOfPresetKey(key, instance->programCount(), program)) {
        instance->setProgram(program);
        tellValuesChanged();
        return true;
    }
    if (hostPresets && hostPresets->on_error)
        hostPresets->on_error(host, kind, location, key, 0, "no such preset in this plug-in");
    return false;
}

ClapEditor* ClapEffect::editor() {
    return onMainThread() ? gui.get() : nullptr;
}
