/*
 * Default behaviour of a view: it draws nothing, ignores presses, and redraws on update only when
 * marked dirty.
 */
#include "kit/view.h"

#include "kit/frame.h"

namespace {

// Atomic, since editors on different threads may create and delete views at once.
std::atomic<long> liveViews{0};

}  // namespace

CView::CView(const CRect& rect) : size(rect), mouseableArea(rect) {
    ++liveViews;
}

CView::~CView() {
    --liveViews;
}

long CView::instances() {
    return liveViews.load();
}

void CView::draw(CDrawContext* context) {
    (void)context;
}

void CView::mouse(CDrawContext* context, CPoint& where) {
    (void)context;
    (void)where;
}

void CView::update(CDrawContext* context) {
    // Cleared before drawing: a change made meanwhile marks the view again.
    if (isDirty()) {
        setDirty(false);
        draw(context);
    }
}

void CView::redraw() {
    // Does nothing until the view has a frame.
    if (parentFrame) parentFrame->drawView(this);
}
