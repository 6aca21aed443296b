// An effect's editor opened on the headless window: what a person sees (the window's
// picture) and does (presses and drags) through the window system's side of it.
#pragma once

#include "kit/gui_editor.h"
#include "kit/platform/headless_window.h"
#include "tools/png/png_image.h"
#include "tools/snapshot/in_process_host.h"

class EditorSession {
  public:
    // Opens the editor (with no parent window, so headless) and lets the first idle paint it.
    explicit EditorSession(InProcessHost& host);
    // Closes the editor unless it is closed already.
    ~EditorSession();

    void idle() { host.dispatch(effEditIdle); }
    void close();

    AEffGUIEditor& editor() const { return *guiEditor; }
    CFrame& frame() const { return *guiEditor->getFrame(); }
    HeadlessWindow& window() const;
    // What the window shows now.
    RgbImage screen() const;

  private:
    InProcessHost& host;
    AEffGUIEditor* guiEditor;
    bool open = false;
};

RgbImage imageOf(const PixelSurface& surface);
