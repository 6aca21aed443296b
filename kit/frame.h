// The editor's window content: a background bitmap and the views on it. The frame owns
// its views and its window; it draws into a picture of its own and shows what changed.
// Presses go to the topmost view under the pointer, or only to the modal view while one
// is set.
#pragma once

#include <memory>
#include <vector>

#include "kit/bitmap.h"
#include "kit/draw_context.h"
#include "kit/platform/platform_window.h"
#include "kit/view.h"

class AEffGUIEditor;

class CFrame : public PlatformEvents {
  public:
    // Makes the frame's window as a child of systemWindow (null: a headless window).
    CFrame(const CRect& size, void* systemWindow, AEffGUIEditor* editor);
    virtual ~CFrame();
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    bool isOpen() const { return window != nullptr; }
    AEffGUIEditor* getEditor() const { return editor; }
    PlatformWindow* getPlatformWindow() const { return window.get(); }
    const PixelSurface& getSurface() const { return surface; }
    CRect& getViewSize(CRect& rect) const { return rect = size; }
    long getWidth() const { return size.width(); }
    long getHeight() const { return size.height(); }

    // The frame holds a reference to its background.
    void setBackground(CBitmap* bitmap);
    // What shows where the background bitmap has no pixels (black unless set).
    void setBackgroundColor(const CColor& color) { backgroundColor = color; }

    // The frame owns the view from now on; later views lie above earlier ones.
    bool addView(CView* view);
    // Takes the view off the frame; with deleteView the view is destroyed as well.
    bool removeView(CView* view, bool deleteView = true);
    long getNbViews() const { return static_cast<long>(views.size()); }
    CView* getView(long index) const;

    // Makes view the only one that takes presses and updates (null ends that); refused
    // while another view is modal.
    bool setModalView(CView* view);
    CView* getModalView() const { return modalView; }

    // Draws background and every view and shows them.
    void redraw();
    // Draws the part of the frame inside area and shows it.
    void drawRect(const CRect& area);
    // Draws one view at once and shows it.
    void drawView(CView* view);
    // Redraws the views that changed (only the modal view while one is set), shows them.
    void update();
    // The editor's idle: reports what the window has waiting, then updates once the
    // frame has been painted.
    void idle();
    // Inside a control's drag loop: takes the next pointer change, redraws what changed.
    void doIdleStuff();
    bool hasBeenPainted() const { return painted; }

    void onPaint(const CRect& area) override;
    void onMouseDown(const CPoint& where, long buttons) override;
    void onMouseUp(const CPoint& where, long buttons) override;
    void onMouseMove(const CPoint& where, long buttons) override;

  private:
    void drawAll();
    // Shows what was drawn since the last time.
    void present();

    CRect size;
    AEffGUIEditor* editor;
    PixelSurface surface;
    CDrawContext context;
    std::unique_ptr<PlatformWindow> window;
    CBitmap* background = nullptr;
    CColor backgroundColor = kBlackCColor;
    std::vector<CView*> views;
    CView* modalView = nullptr;
    bool painted = false;
};
