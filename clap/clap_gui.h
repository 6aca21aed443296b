// The gui extension: the plug-in's editor embedded in a window of the host (or floating),
// all on the main thread; and what the host offers back.
#pragma once

#include "clap/clap_plugin.h"

extern "C" {

// A native window handle tagged with its windowing system: api holds one of the CLAP_WINDOW_API
// strings and tells which union member to read.
struct clap_window {
    const char* api;
    union {
        void* cocoa;
        void* uikit;
        // unsigned long is 4 bytes on 64-bit Windows and 8 on 64-bit Linux; the pointers beside it
        // keep the union at 8 on both.
        unsigned long x11;  // an X Window
        void* win32;        // an HWND
        void* ptr;
    };
};
// One pointer plus the union: 8 + 8 = 16 bytes, or 4 + 4 = 8 on 32-bit Windows.
CLAP_SIZE(clap_window, 16, 8);
CLAP_OFFSET(clap_window, x11, 8, 4);

struct clap_gui_resize_hints {
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
};
CLAP_SIZE(clap_gui_resize_hints, 12, 12);
// The three bools fill bytes 0 to 2 and one byte of padding follows, so the first uint32_t starts
// at 4.
CLAP_OFFSET(clap_gui_resize_hints, aspect_ratio_width, 4, 4);
CLAP_OFFSET(clap_gui_resize_hints, aspect_ratio_height, 8, 8);

// Host and plug-in find these functions by position, so entries must not be reordered, inserted or
// removed.
struct clap_plugin_gui {
    bool(CLAP_CALL* is_api_supported)(const clap_plugin* plugin, const char* api, bool is_floating);
    bool(CLAP_CALL* get_preferred_api)(const clap_plugin* plugin, const char** api,
                                       bool* is_floating);
    bool(CLAP_CALL* create)(const clap_plugin* plugin, const char* api, bool is_floating);
    void(CLAP_CALL* destroy)(const clap_plugin* plugin);
    bool(CLAP_CALL* set_scale)(const clap_plugin* plugin, double scale);
    bool(CLAP_CALL* get_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
    bool(CLAP_CALL* can_resize)(const clap_plugin* plugin);
    bool(CLAP_CALL* get_resize_hints)(const clap_plugin* plugin, clap_gui_resize_hints* hints);
    // Width and height are passed by pointer and may be changed by the plug-in, whereas set_size
    // takes them by value.
    bool(CLAP_CALL* adjust_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
    bool(CLAP_CALL* set_size)(const clap_plugin* plugin, uint32_t width, uint32_t height);
    bool(CLAP_CALL* set_parent)(const clap_plugin* plugin, const clap_window* window);
    bool(CLAP_CALL* set_transient)(const clap_plugin* plugin, const clap_window* window);
    void(CLAP_CALL* suggest_title)(const clap_plugin* plugin, const char* title);
    bool(CLAP_CALL* show)(const clap_plugin* plugin);
    bool(CLAP_CALL* hide)(const clap_plugin* plugin);
};
// 15 function pointers: 15 * 8 = 120 and 15 * 4 = 60. This catches an added or lost entry, but not
// two that have changed places.
CLAP_SIZE(clap_plugin_gui, 120, 60);

// All thread-safe.
struct clap_host_gui {
    void(CLAP_CALL* resize_hints_changed)(const clap_host* host);
    bool(CLAP_CALL* request_resize)(const clap_host* host, uint32_t width, uint32_t height);
    bool(CLAP_CALL* request_show)(const clap_host* host);
    bool(CLAP_CALL* request_hide)(const clap_host* host);
    void(CLAP_CALL* closed)(const clap_host* host, bool was_destroyed);
};
// Five function pointers, 5 * 8 = 40 and 5 * 4 = 20.
CLAP_SIZE(clap_host_gui, 40, 20);

}  // extern "C"

constexpr const char* CLAP_EXT_GUI = "clap.gui";
// Compare these by content, as with strcmp: host and plug-in are separate binaries, each with its
// own copy of the text.
constexpr const char* CLAP_WINDOW_API_X11 = "x11";
constexpr const char* CLAP_WINDOW_API_WIN32 = "win32";
constexpr const char* CLAP_WINDOW_API_COCOA = "cocoa";
constexpr const char* CLAP_WINDOW_API_WAYLAND = "wayland";
