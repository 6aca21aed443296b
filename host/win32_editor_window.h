// A plug-in's editor in a top-level window of kivhost, as a Windows host shows it: the
// window is the parent handed to effEditOpen, its messages pumped and the editor idled
// from here on kivhost's thread.
#pragma once

#include <windows.h>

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

    // One host idle: the thread's messages, then effEditIdle.
    void idle();
    // True once the user closed the window.
    bool closeRequested() const { return closing; }
    // Presses and releases the left button at (x, y) of the editor: the messages the
    // system would post to the editor's window.
    void click(int x, int y);
    // What the editor's window shows now, read back from the window system.
    RgbImage picture();
    HWND id() const { return window; }

  private:
    EditorWindow(PluginHost& host, HWND window, int width, int height)
        : host(host), window(window), width(width), height(height) {}
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The editor's own window in ours, or ours where it made none.
    HWND editorWindow() const;

    PluginHost& host;
    HWND window;
    int width, height;
    bool editorOpen = false;
    bool closing = false;
};
