// A window without a window system: it keeps what the frame shows as a picture, and the
// caller plays the window system, pressing, dragging and exposing it as a person and a
// desktop would. Tests and snapshots run editors on it.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "kit/platform/platform_window.h"

class HeadlessWindow : public PlatformWindow {
  public:
    struct PointerStep {
        CPoint where;
        long buttons;  // held at that point; 0 is a release
    };
    struct MessageBox {
        std::string text;
        std::string caption;
    };

    HeadlessWindow(const CRect& size, PlatformEvents& events);

    void present(const PixelSurface& picture, const CRect& area) override;
    void processPendingEvents() override;
    void waitForInput() override;
    long pointerButtons() const override { return pointer.buttons; }
    CPoint pointerLocation() const override { return pointer.where; }

    // The window system's side. A new window is exposed at the first processPendingEvents;
    // expose asks for a paint of the whole window at once.
    void expose();
    // Presses buttons at where and releases them there.
    void click(const CPoint& where, long buttons);
    // Presses buttons at from, then goes through the steps (a step without buttons
    // releases); a drag that ends with buttons held is released at its last point.
    void drag(const CPoint& from, long buttons, const std::vector<PointerStep>& steps);
    // Moves the pointer from from to to in count equal steps, holding buttons.
    static std::vector<PointerStep> straightPath(const CPoint& from, const CPoint& to, int count,
                                                 long buttons);

    // What the window shows: every area the frame presented, copied when it did.
    const PixelSurface& screen() const { return shown; }

    // Message boxes shown without a window system, oldest first.
    static void recordMessageBox(const char* text, const char* caption);
    static std::vector<MessageBox> takeMessageBoxes();

  private:
    void apply(const PointerStep& step);

    PlatformEvents& events;
    PixelSurface shown;
    PointerStep pointer{CPoint(0, 0), 0};
    std::deque<PointerStep> pending;  // pointer changes not yet delivered
    bool exposePending = true;
};
