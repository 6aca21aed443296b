/*
 * Runs one plug-in instance behind LV2's ports and saves its program choice and program names as
 * state. The host connects port addresses first; run then hands changed control values to the
 * instance and processes the audio. To tell a change, it keeps the bits each port last held.
 * Restoring a state sets a flag that makes the next run hand over every connected control again,
 * changed or not.
 */
#include "formats/lv2/lv2_effect.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace {

// The block size hosts that do not say theirs are taken to use.
constexpr int kUsualBlockSize = 1024;
// Longer blocks are processed in parts no longer than this.
constexpr uint32_t kLongestPart = 1u << 20;

const void* featureData(const LV2_Feature* const* features, const char* uri) {
    for (; features && *features; ++features)
        if ((*features)->URI && std::strcmp((*features)->URI, uri) == 0) return (*features)->data;
    return nullptr;
}

// The host's nominal block length, else its largest, else the usual size.
int blockSizeOf(const LV2_Options_Option* options, const LV2_URID_Map* map) {
    // Option keys are numbers that only the host's map can give, so without it the options cannot
    // be read.
    if (!options || !map) return kUsualBlockSize;
    const LV2_URID intType = map->map(map->handle, LV2_ATOM__Int);
    const LV2_URID nominal = map->map(map->handle, LV2_BUF_SIZE__nominalBlockLength);
    const LV2_URID largest = map->map(map->handle, LV2_BUF_SIZE__maxBlockLength);
    int found = 0;
    // The array ends at an entry whose key and value are both zero.
    for (const LV2_Options_Option* option = options; option->key || option->value; ++option) {
        if (option->type != intType || option->size != sizeof(int32_t) || !option->value) continue;
        const int32_t frames = *static_cast<const int32_t*>(option->value);
        if (frames <= 0) continue;
        // The nominal length wins wherever it stands, while the largest is only noted: 4096 as
        // largest followed by 256 as nominal gives 256.
        if (option->key == nominal) return frames;
        if (option->key == largest) found = frames;
    }
    return found > 0 ? found : kUsualBlockSize;
}

// Comparing bits lets a NaN equal itself, so a port stuck on one is not handed over in every
// block. 0.0 and -0.0 count as different.
uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

Lv2Effect* Lv2Effect::create(const Plugin& plugin, double sampleRate,
                             const LV2_Feature* const* features) {
    // Written as a negation so that a NaN rate fails too.
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate)) return nullptr;
    const auto* map = static_cast<const LV2_URID_Map*>(featureData(features, LV2_URID__map));
    const auto* options =
        static_cast<const LV2_Options_Option*>(featureData(features, LV2_OPTIONS__options));
    Lv2Effect* effect =
        new (std::nothrow) Lv2Effect(plugin, sampleRate, blockSizeOf(options, map), map);
    // None of these failures throws, so they are looked for here, and a half-made effect is
    // deleted before the host can see it.
    if (effect && (!effect->instance.made() || !effect->controls || !effect->handedOver)) {
        delete effect;
        return nullptr;
    }
    return effect;
}

// An instance that was not made is not asked for its parameters; the count is then 0 and create
// rejects the object. The empty brackets start the controls as null and the handed-over bits as
// zero.
Lv2Effect::Lv2Effect(const Plugin& plugin, double sampleRate, int blockSize,
                     const LV2_URID_Map* map)
    : instance(plugin, sampleRate, blockSize),
      parameterCount(instance.made() ? instance.parameterCount() : 0),
      controls(new (std::nothrow) const float*[parameterCount]()),
      handedOver(new (std::nothrow) uint32_t[parameterCount]()) {
    if (map) {
        programKey = map->map(map->handle, kLv2StateProgram);
        programNamesKey = map->map(map->handle, kLv2StateProgramNames);
        intType = map->map(map->handle, LV2_ATOM__Int);
        stringType = map->map(map->handle, LV2_ATOM__String);
    }
}

// Only stores the address, which the host may change between runs. A port number past the last
// control is ignored.
void Lv2Effect::connect(uint32_t port, void* data) {
    if (port < kFirstControlPort)
        audio[port] = static_cast<float*>(data);
    else if (port - kFirstControlPort < static_cast<uint32_t>(parameterCount))
        controls[port - kFirstControlPort] = static_cast<const float*>(data);
}

void Lv2Effect::run(uint32_t frames) {
    // restore and run are never called at once (LV2's threading rules), so a plain load
    // and store do: no locked instruction on the audio path.
    const bool all = handAllOver.load(std::memory_order_relaxed);
    // Cleared before the loop, so one restore causes one full handover.
    if (all) handAllOver.store(false, std::memory_order_relaxed);
    for (int i = 0; i < parameterCount; ++i) {
        const float* control = controls[i];
        if (!control) continue;
        const float value = *control;
        // Compared with what the port last held, not with what the instance has now. A value
        // changed in the editor therefore stands until the host moves the port.
        if (!all && bitsOf(value) == handedOver[i]) continue;
        handedOver[i] = bitsOf(value);
        instance.setParameter(i, value);
    }
    // Stands after the parameter loop, so control changes are taken even while an audio port is
    // unconnected.
    for (float* port : audio)
        if (!port) return;
    float* inputs[2] = {audio[kInLeft], audio[kInRight]};
    float* outputs[2] = {audio[kOutLeft], audio[kOutRight]};
    while (frames > 0) {
        // Keeps each length well inside int. 2,500,000 frames become two parts of 1,048,576 and
        // one of 402,848.
        const uint32_t part = frames < kLongestPart ? frames : kLongestPart;
        instance.process(inputs, outputs, static_cast<int>(part));
        frames -= part;
        // Moves the local pointers only; the connected addresses stay as they are for the next
        // run.
        for (int c = 0; c < 2; ++c) inputs[c] += part, outputs[c] += part;
    }
}

LV2_State_Status Lv2Effect::save(LV2_State_Store_Function store, LV2_State_Handle handle) {
    // The key exists only if the host offered a URID map; without one, nothing can be stored.
    if (!programKey) return LV2_STATE_ERR_NO_FEATURE;
    const int32_t program = instance.program();
    std::string names;
    char name[kVstMaxProgNameLen + 40];
    for (int p = 0; p < instance.programCount(); ++p) {
        instance.programName(p, name);
        // One name a line: a line break inside a name would start the next one.
        for (char* c = name; *c; ++c)
            if (*c == '\n' || *c == '\r') *c = ' ';
        // Breaks stand between names, not after the last: three programs give "A", "B" and "C"
        // with two breaks.
        if (p > 0) names += '\n';
        names += name;
    }
    const uint32_t flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    LV2_State_Status status = store(handle, programKey, &program, sizeof program, intType, flags);
    // The size includes the end mark, without which restore would refuse the text.
    if (status == LV2_STATE_SUCCESS)
        status = store(handle, programNamesKey, names.c_str(), names.size() + 1, stringType, flags);
    return status;
}

// Either property is enough by itself: the program number, the names, or both. Each is checked for
// type and size before use.
LV2_State_Status Lv2Effect::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) {
    if (!programKey) return LV2_STATE_ERR_NO_FEATURE;
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    // Stays the choice if the state has no usable number. Renaming below moves through the
    // programs, so the one to end on must be known beforehand.
    int program = instance.program();
    bool restored = false;
    const void* saved = retrieve(handle, programKey, &size, &type, &flags);
    if (saved && type == intType && size == sizeof(int32_t)) {
        int32_t index;
        std::memcpy(&index, saved, sizeof index);
        // A number outside the present programs is passed over, and the names may still be
        // restored.
        if (index >= 0 && index < instance.programCount()) program = index, restored = true;
    }
    saved = retrieve(handle, programNamesKey, &size, &type, &flags);
    if (saved && type == stringType && size > 0) {
        // Only a text that ends where its size says is read.
        const char* text = static_cast<const char*>(saved);
        // The end mark in the last byte is what keeps strchr and strlen below inside the saved
        // data.
        if (text[size - 1] == 0) {
            restored = true;
            char current[kVstMaxProgNameLen + 40];
            bool more = true;
            // Ends at the last program or the last name, whichever comes first. Two names for
            // three programs leave the third as it was; surplus names are dropped.
            for (int p = 0; p < instance.programCount() && more; ++p) {
                const char* end = std::strchr(text, '\n');
                more = end != nullptr;
                const size_t length = end ? static_cast<size_t>(end - text) : std::strlen(text);
                // Cut to the longest name that leaves room for an end mark within
                // kVstMaxProgNameLen.
                const std::string name(
                    text, length < kVstMaxProgNameLen ? length : kVstMaxProgNameLen - 1);
                instance.programName(p, current);
                // setProgramName takes no index, so the program is selected first. Names that
                // already match cause no switch.
                if (name != current) {
                    instance.setProgram(p);
                    instance.setProgramName(name.c_str());
                }
                if (more) text = end + 1;
            }
        }
    }
    // A state with nothing usable in it changes nothing.
    if (!restored) return LV2_STATE_ERR_NO_PROPERTY;
    // Selected after the renaming, which may have left another program current.
    instance.setProgram(program);
    // Changing the program can change parameters while the ports hold the same bits, which run
    // would take as no change. The flag makes the ports' values count again.
    handAllOver.store(true, std::memory_order_relaxed);
    return LV2_STATE_SUCCESS;
}
