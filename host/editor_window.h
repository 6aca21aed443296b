// A plug-in's editor in a top-level X window of kivhost, as a Linux host shows it: the
// window is the parent handed to effEditOpen, idled from here on kivhost's thread.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "host/plugin_host.h"
#include "tools/png/png_image.h"

class EditorWindow {
  public:
    // Opens the editor in a new window titled title, waits until it has been painted.
    // On failure returns null and sets error to one line naming the cause.
    static std::unique_ptr<EditorWindow> open(PluginHost& host, const std::string& title,
                                              std::string& error);
    // Closes the editor, then the window.
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    // One host idle: the window's own events, then effEditIdle.
    void idle();
    // True once the user closed the window.
    bool closeRequested() const { return closing; }
    // Presses and releases the left button at (x, y) of the editor, as the server would.
    void click(int x, int y);
    // What the window shows now.
    RgbImage picture();
    // The top-level window, the editor's parent.
    Window id() const { return window; }

  private:
    EditorWindow(PluginHost& host, Display* display, Window window, int width, int height);
    Window editorWindow();

    PluginHost& host;
    Display* display;
    Window window;
    int width, height;
    Atom deleteWindow;
    bool editorOpen = false;
    bool closing = false;
};
