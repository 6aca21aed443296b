// The gui extension of one instance: the kit's editor embedded in the host's window ("x11"
// on Linux, "win32" on Windows; embedded only, of fixed size), idled by the host's timer
// and, on Linux, served when its X connection has events through the host's
// posix-fd-support. Main thread only; the instance checks the thread.
#pragma once

#include <cstdint>

#include "clap/clap_gui.h"
#include "clap/clap_posix_fd_support.h"
#include "clap/clap_timer_support.h"
#include "formats/adapter/effect_instance.h"

class ClapEditor {
  public:
    ClapEditor(EffectInstance& effect, const clap_host* host);
    ~ClapEditor() { destroy(); }
    ClapEditor(const ClapEditor&) = delete;
    ClapEditor& operator=(const ClapEditor&) = delete;

    static const char* windowApi();
    bool apiSupported(const char* api, bool floating) const;
    bool create(const char* api, bool floating);
    void destroy();
    bool size(uint32_t* width, uint32_t* height);
    bool acceptsSize(uint32_t width, uint32_t height);
    // Opens the editor in the window; once only.
    bool setParent(const clap_window* window);
    bool created() const { return made; }

    void onTimer(clap_id timer);
    void onFd(int fd, uint32_t flags);

  private:
    EffectInstance& effect;
    const clap_host* host;
    const clap_host_timer_support* timers = nullptr;
    const clap_host_posix_fd_support* descriptors = nullptr;
    bool made = false;
    bool open = false;
    clap_id timer = CLAP_INVALID_ID;
    int eventSource = -1;
};
