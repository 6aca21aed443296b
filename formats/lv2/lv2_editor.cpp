/*
 * Connects an editor window to the effect instance the host shares with it. Creation claims the
 * instance, opens the editor in the parent window and registers for edits last; the destructor
 * undoes this in reverse. Edits made on the UI thread go to the host at once, while those from
 * other threads wait in a pair of atomics per parameter until idle sends them. Values from the
 * host take the other way, through portEvent into the editor.
 */
#include "formats/lv2/lv2_editor.h"

#include <lv2/instance-access/instance-access.h>

#include <cstring>
#include <new>

namespace {

// The list ends at a null pointer. A feature that is present but has null data looks the same to
// the caller as one that is absent.
const void* featureData(const LV2_Feature* const* features, const char* uri) {
    for (; features && *features; ++features)
        if ((*features)->URI && std::strcmp((*features)->URI, uri) == 0) return (*features)->data;
    return nullptr;
}

}  // namespace

Lv2Editor* Lv2Editor::create(const Plugin& plugin, const char* pluginUri,
                             LV2UI_Write_Function write, LV2UI_Controller controller,
                             LV2UI_Widget* widget, const LV2_Feature* const* features) {
    void* parent = const_cast<void*>(featureData(features, LV2_UI__parent));
    auto* effect =
        static_cast<Lv2Effect*>(const_cast<void*>(featureData(features, LV2_INSTANCE_ACCESS_URI)));
    // The instance pointer comes without a type, so the URI is compared before anything is read
    // through it.
    if (!parent || !effect || !widget || !pluginUri || lv2PluginUri(plugin) != pluginUri)
        return nullptr;
    // The exchange tests and claims in one step, so of two attempts only one can win. The plug-in
    // is compared first, so a mismatch leaves the claim alone.
    if (&effect->instance.plugin() != &plugin || effect->editorInUse.exchange(true)) return nullptr;
    Lv2Editor* editor = new (std::nothrow) Lv2Editor(*effect, write, controller);
    if (!editor || !editor->waiting || !editor->waitingValue ||
        !effect->instance.openEditor(parent)) {
        // The claim has to be given back on failure. The destructor does that for an editor that
        // exists; without one it is done by hand.
        if (editor)
            delete editor;
        else
            effect->editorInUse = false;
        return nullptr;
    }
    *widget = effect->instance.editorWindow();
    int width = 0, height = 0;
    const auto* resize = static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize));
    // Resizing is an optional feature, and the host hears of the size only if the editor can tell
    // it.
    if (resize && resize->ui_resize && effect->instance.editorSize(width, height))
        resize->ui_resize(resize->handle, width, height);
    effect->instance.setEditListener(editor);
    return editor;
}

// The thread that runs this is remembered as the UI thread. The arrays are sized by
// parameterCount, which is declared, and so initialised, before them.
Lv2Editor::Lv2Editor(Lv2Effect& owner, LV2UI_Write_Function write, LV2UI_Controller host)
    : effect(owner),
      writeFunction(write),
      controller(host),
      parameterCount(owner.instance.parameterCount()),
      waitingValue(new (std::nothrow) std::atomic<float>[parameterCount]),
      waiting(new (std::nothrow) std::atomic<bool>[parameterCount]) {
    // The flags need a known start. The values do not, as each is read only after its flag has
    // been set.
    if (waiting)
        for (int i = 0; i < parameterCount; ++i) waiting[i] = false;
}

// Edits are cut off before the window closes, and the claim is freed last, so no new editor can
// open while this one is still closing.
Lv2Editor::~Lv2Editor() {
    effect.instance.setEditListener(nullptr);
    effect.instance.closeEditor();
    effect.editorInUse = false;
}

void Lv2Editor::portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    // Format 0 is LV2's plain float for a control port; other formats and the audio ports are
    // ignored.
    if (format != 0 || size != sizeof(float) || !buffer || port < kFirstControlPort) return;
    const uint32_t index = port - kFirstControlPort;
    if (index >= static_cast<uint32_t>(parameterCount)) return;
    float value;
    std::memcpy(&value, buffer, sizeof value);
    effect.instance.showParameter(static_cast<int>(index), value);
}

int Lv2Editor::idle() {
    // The flag is cleared before the value is read: an edit arriving in between sets it again and
    // goes out at the next idle instead of being lost.
    for (int i = 0; i < parameterCount; ++i)
        if (waiting[i].exchange(false, std::memory_order_acquire))
            write(i, waitingValue[i].load(std::memory_order_relaxed));
    effect.instance.idleEditor();
    // Zero asks the host to go on calling idle.
    return 0;
}

// On other threads, several edits of one parameter before the next idle leave only the last value.
void Lv2Editor::parameterEdited(int index, float value) {
    if (index < 0 || index >= parameterCount) return;
    if (std::this_thread::get_id() == uiThread) {
        write(index, value);
        return;
    }
    // The write function belongs to the UI thread: the next idle passes the edit on.
    waitingValue[index].store(value, std::memory_order_relaxed);
    // The release pairs with the acquire in idle: whoever sees the flag also sees the value stored
    // before it.
    waiting[index].store(true, std::memory_order_release);
}

void Lv2Editor::write(int index, float value) {
    if (writeFunction)
        writeFunction(controller, kFirstControlPort + static_cast<uint32_t>(index), sizeof value, 0,
                      &value);
}
