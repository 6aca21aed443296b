/*
 * Embeds the effect's editor in a window of the host and keeps it served. Control runs from create
 * through setParent to the timer and descriptor callbacks and ends in destroy; made marks the span
 * from create to destroy, open the part of it in which the effect's own editor is up. The host's
 * timer and descriptor support are optional, so both the table and its function are tested before
 * use.
 */
#include "formats/clap/clap_editor.h"

#include <cstring>

namespace {

// About 30 idles a second, as hosts idle editors.
constexpr uint32_t kIdlePeriodMs = 33;

}  // namespace

ClapEditor::ClapEditor(EffectInstance& instance, const clap_host* owner)
    : effect(instance), host(owner) {
    if (host && host->get_extension) {
        timers = static_cast<const clap_host_timer_support*>(
            host->get_extension(host, CLAP_EXT_TIMER_SUPPORT));
#ifndef _WIN32
        descriptors = static_cast<const clap_host_posix_fd_support*>(
            host->get_extension(host, CLAP_EXT_POSIX_FD_SUPPORT));
#endif
    }
}

const char* ClapEditor::windowApi() {
#ifdef _WIN32
    return CLAP_WINDOW_API_WIN32;
#else
    return CLAP_WINDOW_API_X11;
#endif
}

bool ClapEditor::apiSupported(const char* api, bool floating) const {
    return api && !floating && effect.hasEditor() && std::strcmp(api, windowApi()) == 0;
}

bool ClapEditor::create(const char* api, bool floating) {
    if (made || !apiSupported(api, floating)) return false;
    made = true;
    // A host without timers, or one that refuses this one, still gets an editor: the id stays
    // invalid and onTimer then idles nothing.
    if (timers && timers->register_timer && !timers->register_timer(host, kIdlePeriodMs, &timer))
        timer = CLAP_INVALID_ID;
    return true;
}

// Puts back the state from before create, so create may follow again; the destructor runs it too,
// and a second call does nothing.
void ClapEditor::destroy() {
    if (!made) return;
    if (open) {
        effect.closeEditor();
        open = false;
    }
    if (eventSource >= 0 && descriptors && descriptors->unregister_fd)
        descriptors->unregister_fd(host, eventSource);
    eventSource = -1;
    if (timer != CLAP_INVALID_ID && timers && timers->unregister_timer)
        timers->unregister_timer(host, timer);
    timer = CLAP_INVALID_ID;
    made = false;
}

bool ClapEditor::size(uint32_t* width, uint32_t* height) {
    int w = 0, h = 0;
    // Sizes of 0 or less are refused before the casts, where -1 would become 4294967295.
    if (!made || !width || !height || !effect.editorSize(w, h) || w <= 0 || h <= 0) return false;
    *width = static_cast<uint32_t>(w);
    *height = static_cast<uint32_t>(h);
    return true;
}

bool ClapEditor::acceptsSize(uint32_t width, uint32_t height) {
    uint32_t w = 0, h = 0;
    return size(&w, &h) && w == width && h == height;
}

bool ClapEditor::setParent(const clap_window* window) {
    if (!made || open || !window || !window->api || std::strcmp(window->api, windowApi()) != 0)
        return false;
#ifdef _WIN32
    void* parent = window->win32;
#else
    void* parent = reinterpret_cast<void*>(static_cast<uintptr_t>(window->x11));
#endif
    if (!parent || !effect.openEditor(parent)) return false;
    open = true;
    eventSource = effect.editorEventSource();
    // A refused registration is stored as -1, so destroy does not unregister a descriptor the host
    // never took.
    if (eventSource >= 0 && !(descriptors && descriptors->register_fd &&
                              descriptors->register_fd(host, eventSource, CLAP_POSIX_FD_READ)))
        eventSource = -1;
    return true;
}

void ClapEditor::onTimer(clap_id id) {
    if (open && id == timer && timer != CLAP_INVALID_ID) effect.idleEditor();
}

void ClapEditor::onFd(int fd, uint32_t flags) {
    (void)flags;
    if (open && fd >= 0 && fd == eventSource) effect.idleEditor();
}
