// The extension tables every instance answers get_extension with: each function finds its
// instance through the plug-in record and leaves the checks of thread and state to it.
#include <cstring>

#include "clap/clap_gui.h"
#include "clap/clap_latency.h"
#include "clap/clap_posix_fd_support.h"
#include "clap/clap_timer_support.h"
#include "formats/clap/clap_effect.h"

namespace {

// Here and in the tables below the functions are matched to the CLAP struct by position, so their
// order must stay that of its fields: the count first, then the port's description. A record that
// of() does not recognise gets 0 or false.
const clap_plugin_audio_ports audioPorts = {
    [](const clap_plugin* plugin, bool input) -> uint32_t {
        ClapEffect* effect = ClapEffect::of(plugin);
        return effect ? effect->portCount(input) : 0;
    },
    [](const clap_plugin* plugin, uint32_t index, bool input, clap_audio_port_info* info) {
        ClapEffect* effect = ClapEffect::of(plugin);
        return effect && effect->portInfo(index, input, info);
    },
};

// In order: count, description, current value, value to text, text to value, flush. flush is the
// one of these that may come on the audio thread; the instance decides by whether it is active.
const clap_plugin_params params = {
    [](const clap_plugin* plugin) -> uint32_t {
        ClapEffect* effect = ClapEffect::of(plugin);
        return effect ? effect->parameterCount() : 0;
    },
    [](const clap_plugin* plugin, uint32_t index, clap_param_info* info) {
        ClapEffect* effect = ClapEffect::of(plugin);
        return effect && effect->parameterInfo(index, info);
    },
    [](const clap_plugin* plugin, clap_id id, double* value) {
        ClapEffect* effect = ClapEffect::of(plugin);
        return effect && effect->parameterValue(id, value);
    },
    [](const clap_plugin* plugin, clap_id id, double value, char* text, uint32_t capacity) {
        ClapEffect* effect = ClapEffect::of(plugin);
        return effect && effect->valueToText(id, value, text, capacity);
    },
    [](const clap_plugin* plugin, clap_id id, const char* text, double* value) {
        ClapEffect* effect = ClapEffect::of(plugin);
        return effect && effect->textToValue(id, text, value);
    },
    [](const clap_plugin* plugin, const clap_input_events* in, const clap_output_events* out) {
        if (ClapEffect* effect = ClapEffect::of(plugin)) effect->flush(in, out);
    },
};

// Save comes first, then load. Both return false for a failed stream, and a save that fails midway
// has already written part of the state.
const clap_plugin_state state = {
    [](const clap_plugin* plugin, const clap_ostream* stream) {
        ClapEffect* effect = ClapEffect::of(plugin);
        return effect && effect->save(stream);
    },
    [](const clap_plugin* plugin, const clap_istream* stream) {
        ClapEffect* effect = ClapEffect::of(plugin);
        return effect && effect->load(stream);
    },
};

// Answers on whatever thread it is called, as latency() tests none, and reports no delay.
const clap_plugin_latency latency = {
    [](const clap_plugin* plugin) -> uint32_t {
        ClapEffect* effect = ClapEffect::of(plugin);
        return effect ? effect->latency() : 0;
    },
};

// One table for both preset ids in the list below, so a host gets the same function whichever of
// them it asks for.
const clap_plugin_preset_load presetLoad = {
    [](const clap_plugin* plugin, uint32_t kind, const char* location, const char* key) {
        ClapEffect* effect = ClapEffect::of(plugin);
        return effect && effect->loadPreset(kind, location, key);
    },
};

// The gate for the editor's functions: it yields null for an unknown record, before init and off
// init's thread, so such calls do nothing or answer false.
ClapEditor* editorOf(const clap_plugin* plugin) {
    ClapEffect* effect = ClapEffect::of(plugin);
    return effect ? effect->editor() : nullptr;
}

// Several neighbours share a signature, such as the support test and create, or show and hide.
// Swapped entries would still compile, so check the order against the struct when changing any.
const clap_plugin_gui gui = {
    [](const clap_plugin* plugin, const char* api, bool floating) {
        ClapEditor* editor = editorOf(plugin);
        return editor && editor->apiSupported(api, floating);
    },
    [](const clap_plugin* plugin, const char** api, bool* floating) {
        ClapEditor* editor = editorOf(plugin);
        // Both answers are written or neither. The pair given is one apiSupported accepts when the
        // effect has an editor, as it refuses floating windows.
        if (!editor || !api || !floating) return false;
        *api = ClapEditor::windowApi();
        *floating = false;
        return true;
    },
    [](const clap_plugin* plugin, const char* api, bool floating) {
        ClapEditor* editor = editorOf(plugin);
        return editor && editor->create(api, floating);
    },
    [](const clap_plugin* plugin) {
        if (ClapEditor* editor = editorOf(plugin)) editor->destroy();
    },
    // The editor's pixels are the bitmaps' own: no scale.
    [](const clap_plugin*, double) { return false; },
    [](const clap_plugin* plugin, uint32_t* width, uint32_t* height) {
        ClapEditor* editor = editorOf(plugin);
        return editor && editor->size(width, height);
    },
    [](const clap_plugin*) { return false; },
    [](const clap_plugin*, clap_gui_resize_hints*) { return false; },
    [](const clap_plugin*, uint32_t*, uint32_t*) { return false; },
    [](const clap_plugin* plugin, uint32_t width, uint32_t height) {
        // Nothing is resized: the call succeeds only for the size the editor already has. One of
        // 600 by 300 accepts exactly that and refuses 601 by 300.
        ClapEditor* editor = editorOf(plugin);
        return editor && editor->acceptsSize(width, height);
    },
    [](const clap_plugin* plugin, const clap_window* window) {
        ClapEditor* editor = editorOf(plugin);
        return editor && editor->setParent(window);
    },
    // Embedded only: no floating window to be transient for, nor a title to show.
    [](const clap_plugin*, const clap_window*) { return false; },
    [](const clap_plugin*, const char*) {},
    [](const clap_plugin* plugin) {
        // Show has no work of its own, because setParent already opened the editor; the answer
        // tells only whether create has succeeded.
        ClapEditor* editor = editorOf(plugin);
        return editor && editor->created();
    },
    [](const clap_plugin* plugin) {
        ClapEditor* editor = editorOf(plugin);
        return editor && editor->created();
    },
};

// onTimer compares the id with the one create registered, so a tick of another timer is ignored.
const clap_plugin_timer_support timerSupport = {
    [](const clap_plugin* plugin, clap_id timer) {
        if (ClapEditor* editor = editorOf(plugin)) editor->onTimer(timer);
    },
};

#ifndef _WIN32
// Called when the descriptor registered in setParent has events. The table and its entry in the
// list are both left out on Windows and must stay under the same condition.
const clap_plugin_posix_fd_support fdSupport = {
    [](const clap_plugin* plugin, int fd, uint32_t flags) {
        if (ClapEditor* editor = editorOf(plugin)) editor->onFd(fd, flags);
    },
};
#endif

// The tables are of different types, so they are held as untyped pointers. The host casts by the
// id alone, and the compiler cannot notice an id paired with the wrong table.
struct Extension {
    const char* id;
    const void* table;
};

const Extension extensions[] = {
    {CLAP_EXT_AUDIO_PORTS, &audioPorts},
    {CLAP_EXT_PARAMS, &params},
    {CLAP_EXT_STATE, &state},
    {CLAP_EXT_LATENCY, &latency},
    {CLAP_EXT_GUI, &gui},
    {CLAP_EXT_TIMER_SUPPORT, &timerSupport},
#ifndef _WIN32
    {CLAP_EXT_POSIX_FD_SUPPORT, &fdSupport},
#endif
    {CLAP_EXT_PRESET_LOAD, &presetLoad},
    {CLAP_EXT_PRESET_LOAD_COMPAT, &presetLoad},
};

}  // namespace

// Compares the characters, not the pointers, since the host passes its own copy of the id. The
// tables are constants shared by all instances, so this works even before init, and null tells the
// host that an extension is not offered.
const void* ClapEffect::extension(const char* id) {
    if (!id) return nullptr;
    for (const Extension& extension : extensions)
        if (std::strcmp(id, extension.id) == 0) return extension.table;
    return nullptr;
}
