/*
 * Fills the two C descriptors through which an LV2 host reaches the effect and the editor.
 * Instantiate gets from the descriptor to the plug-in's record and returns the new object as the
 * handle; the other calls cast that handle back and pass their arguments on, and cleanup deletes
 * the object. The state and idle interfaces are found by URI through extension_data and work on
 * the same handles.
 */
#include "formats/lv2/lv2_descriptors.h"

#include <lv2/state/state.h>

#include <cstring>

#include "formats/lv2/lv2_editor.h"
#include "formats/lv2/lv2_effect.h"
#include "formats/lv2/lv2_ports.h"

namespace {

// Works because the LV2 descriptor is the first member of Entry and so shares its address. Another
// member put in front of it would make the cast read the wrong pointer.
template <class Entry, class Descriptor>
const Plugin& pluginOf(const Descriptor* descriptor) {
    return *reinterpret_cast<const Entry*>(descriptor)->plugin;
}

// The handle has to be one that Lv2Effect::create returned and cleanup has not yet deleted;
// nothing here can check that.
Lv2Effect& effectOf(LV2_Handle handle) {
    return *static_cast<Lv2Effect*>(handle);
}

Lv2Editor& editorOf(LV2UI_Handle handle) {
    return *static_cast<Lv2Editor*>(handle);
}

// The host's flags and features are not used: what is stored, and with which flags, is decided in
// Lv2Effect::save.
LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state,
                      uint32_t, const LV2_Feature* const*) {
    return effectOf(handle).save(store, state);
}

LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle state, uint32_t, const LV2_Feature* const*) {
    return effectOf(handle).restore(retrieve, state);
}

// Static, so the pointer given to the host stays good for as long as the binary is loaded.
const LV2_State_Interface stateInterface = {save, restore};

// A null or unknown URI gets null, which tells the host that the extension is not supported.
const void* effectExtension(const char* uri) {
    return uri && std::strcmp(uri, LV2_STATE__interface) == 0 ? &stateInterface : nullptr;
}

int idle(LV2UI_Handle handle) {
    return editorOf(handle).idle();
}

const LV2UI_Idle_Interface idleInterface = {idle};

const void* editorExtension(const char* uri) {
    return uri && std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &idleInterface : nullptr;
}

}  // namespace

// The URI strings are members, so the pointers set below last as long as this object, and deleting
// the copy operations keeps them from ending up in another one. The record is kept by address and
// must live as long.
Lv2Descriptors::Lv2Descriptors(const Plugin& record)
    : pluginUri(lv2PluginUri(record)), uiUri(lv2UiUri(record)) {
    effect.plugin = &record;
    effect.lv2.URI = pluginUri.c_str();
    effect.lv2.instantiate = [](const LV2_Descriptor* descriptor, double sampleRate, const char*,
                                const LV2_Feature* const* features) -> LV2_Handle {
        // Null from create goes straight to the host, for which it means that instantiation
        // failed.
        return Lv2Effect::create(pluginOf<EffectEntry>(descriptor), sampleRate, features);
    };
    effect.lv2.connect_port = [](LV2_Handle handle, uint32_t port, void* data) {
        effectOf(handle).connect(port, data);
    };
    effect.lv2.activate = [](LV2_Handle handle) { effectOf(handle).activate(); };
    effect.lv2.run = [](LV2_Handle handle, uint32_t frames) { effectOf(handle).run(frames); };
    effect.lv2.deactivate = [](LV2_Handle handle) { effectOf(handle).deactivate(); };
    // Ends the instance; the host may not use the handle after this.
    effect.lv2.cleanup = [](LV2_Handle handle) { delete &effectOf(handle); };
    effect.lv2.extension_data = effectExtension;

    editor.plugin = &record;
    editor.lv2.URI = uiUri.c_str();
    editor.lv2.instantiate = [](const LV2UI_Descriptor* descriptor, const char* pluginUri,
                                const char*, LV2UI_Write_Function write,
                                LV2UI_Controller controller, LV2UI_Widget* widget,
                                const LV2_Feature* const* features) -> LV2UI_Handle {
        // The URI passed on is the one the host names, not the member of the same name; create
        // compares it with this plug-in's own.
        return Lv2Editor::create(pluginOf<EditorEntry>(descriptor), pluginUri, write, controller,
                                 widget, features);
    };
    editor.lv2.cleanup = [](LV2UI_Handle handle) { delete &editorOf(handle); };
    editor.lv2.port_event = [](LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format,
                               const void* buffer) {
        editorOf(handle).portEvent(port, size, format, buffer);
    };
    editor.lv2.extension_data = editorExtension;
}
