// What the kit needs from a window system. A backend makes the frame's window, shows
// the frame's picture in it, and reports presses, releases, moves and paint requests;
// a control's drag loop reads the pointer and button state from it.
#pragma once

#include <memory>

#include "kit/geometry.h"
#include "kit/message_box.h"
#include "kit/pixel_surface.h"

// The frame's side: what a window reports.
class PlatformEvents {
  public:
    virtual void onPaint(const CRect& area) = 0;
    virtual void onMouseDown(const CPoint& where, long buttons) = 0;
    virtual void onMouseUp(const CPoint& where, long buttons) = 0;
    virtual void onMouseMove(const CPoint& where, long buttons) = 0;

  protected:
    ~PlatformEvents() = default;
};

class PlatformWindow {
  public:
    virtual ~PlatformWindow() = default;

    // Shows area of the frame's picture in the window.
    virtual void present(const PixelSurface& picture, const CRect& area) = 0;
    // Reports what is waiting (paints, presses); called from the editor's idle.
    virtual void processPendingEvents() = 0;
    // Inside a drag loop: lets the next change of the pointer arrive.
    virtual void waitForInput() = 0;
    // Buttons and modifiers held now, and the pointer in frame pixels.
    virtual long pointerButtons() const = 0;
    virtual CPoint pointerLocation() const = 0;
    // The window system's handle of the window (an X Window or an HWND), and a file
    // descriptor that becomes readable when events wait for it (-1 where there is none).
    virtual void* nativeHandle() const { return nullptr; }
    virtual int eventSource() const { return -1; }
    // Calls tick(context) every milliseconds from the window system's timer of the window,
    // on the window's thread, for as long as the window lives; false where the backend
    // has no timers.
    virtual bool startTimer(unsigned milliseconds, void (*tick)(void* context), void* context) {
        (void)milliseconds, (void)tick, (void)context;
        return false;
    }
};

// The frame's window, a child of the host's parent window at (0, 0) with the frame's
// size; without a parent window (or a window system) a headless one.
std::unique_ptr<PlatformWindow> createPlatformWindow(void* parent, const CRect& size,
                                                     PlatformEvents& events);
