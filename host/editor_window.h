// A plug-in's editor in a top-level window of kivhost, as a host of the platform shows it:
// the window is the parent handed to effEditOpen, and kivhost's thread idles the editor
// (on Windows after pumping the thread's messages, on X after the window's own events).
#pragma once

#ifdef KIV_HOST_WIN32
#include <windows.h>
#else
#include <X11/Xlib.h>
#endif

#include <memory>
#include <string>

#include "host/hosted_plugin.h"
#include "tools/png/png_image.h"

class EditorWindow {
  public:
#ifdef KIV_HOST_WIN32
    using Id = HWND;
#else
    using Id = Window;
#endif

    // Opens the editor in a new window titled title, waits until it has been painted.
    // On failure returns null and sets error to one line naming the cause.
    static std::unique_ptr<EditorWindow> open(HostedPlugin& host, const std::string& title,
                                              std::string& error);
    // Closes the editor, then the window.
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    // One host idle: the pending window messages or events, then effEditIdle.
    void idle();
    // True once the user closed the window, or another client destroyed it.
    bool closeRequested() const {
        return closing;
    }
    // Presses and releases the left button at (x, y) of the editor, as the window system
    // would deliver them.
    void click(int x, int y);
    // What the editor shows now, read back from the window system.
    RgbImage picture();
    // The top-level window, the editor's parent.
    Id id() const {
        return window;
    }

  private:
#ifdef KIV_HOST_WIN32
    EditorWindow(HostedPlugin& host, HWND window, int width, int height)
        : host(host), window(window), width(width), height(height) {}
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The editor's own window in ours, or ours where it made none.
    HWND editorWindow() const;
#else
    // Marks the window gone once a request on it failed because another client destroyed
    // it (the DestroyNotify may come later).
    void noteWindowGone();
    void fixSize();
    void resize(int width, int height);
    EditorWindow(HostedPlugin& host, Display* display, Window window, int width, int height);
    Window editorWindow();
#endif

    HostedPlugin& host;
#ifndef KIV_HOST_WIN32
    Display* display;
#endif
    Id window;
    int width, height;
#ifndef KIV_HOST_WIN32
    Atom deleteWindow;
#endif
    bool editorOpen = false;
    bool closing = false;
    bool destroyed = false;  // by another client, or by the system
};
