// The posix-fd-support extension: calls on the main thread while a file descriptor of the
// plug-in is ready (level-triggered), which is how an X11 editor's connection is served.
#pragma once

#include "clap/clap_plugin.h"

extern "C" {

struct clap_plugin_posix_fd_support {
    void(CLAP_CALL* on_fd)(const clap_plugin* plugin, int fd, uint32_t flags);
};
CLAP_SIZE(clap_plugin_posix_fd_support, 8, 4);

// All on the main thread.
struct clap_host_posix_fd_support {
    bool(CLAP_CALL* register_fd)(const clap_host* host, int fd, uint32_t flags);
    bool(CLAP_CALL* modify_fd)(const clap_host* host, int fd, uint32_t flags);
    bool(CLAP_CALL* unregister_fd)(const clap_host* host, int fd);
};
CLAP_SIZE(clap_host_posix_fd_support, 24, 12);

}  // extern "C"

constexpr const char* CLAP_EXT_POSIX_FD_SUPPORT = "clap.posix-fd-support";

constexpr uint32_t CLAP_POSIX_FD_READ = 1u << 0;
constexpr uint32_t CLAP_POSIX_FD_WRITE = 1u << 1;
constexpr uint32_t CLAP_POSIX_FD_ERROR = 1u << 2;
