// Anything placed on a frame: it has a rectangle, draws itself and may take presses.
// The frame owns its views and deletes them with itself.
#pragma once

#include <atomic>

#include "kit/draw_context.h"
#include "kit/geometry.h"

class CFrame;

class CView {
  public:
    explicit CView(const CRect& size);
    virtual ~CView();
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    virtual void draw(CDrawContext* context);
    // A press inside the view (only while its mouse handling is enabled).
    virtual void mouse(CDrawContext* context, CPoint& where);
    // Redraws the view if it changed since it was last drawn.
    virtual void update(CDrawContext* context);

    // Whether the view needs redrawing; any thread may mark it.
    virtual bool isDirty() const { return dirty.load(std::memory_order_relaxed); }
    virtual void setDirty(bool state = true) { dirty.store(state, std::memory_order_relaxed); }

    // Draws the view at once into its frame's window.
    void redraw();

    CRect& getViewSize(CRect& rect) const { return rect = size; }
    const CRect& getViewSize() const { return size; }
    long getWidth() const { return size.width(); }
    long getHeight() const { return size.height(); }

    // The area that takes presses; it follows the view's rectangle unless set apart.
    CRect& getMouseableArea(CRect& rect) const { return rect = mouseableArea; }
    const CRect& getMouseableArea() const { return mouseableArea; }
    void setMouseEnabled(bool state = true) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }

    void setParentFrame(CFrame* frame) { parentFrame = frame; }
    CFrame* getFrame() const { return parentFrame; }

    // Views alive in this library, for leak checks.
    static long instances();

  protected:
    CRect size;
    CRect mouseableArea;
    CFrame* parentFrame = nullptr;
    bool mouseEnabled = true;

  private:
    std::atomic<bool> dirty{false};
};
