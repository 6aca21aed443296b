/*
 * Draws a background and a stack of views into one surface and shows the changed part in a window.
 * Drawing goes through the shared context, which gathers the touched area; present takes that area
 * and hands it to the window. The window answers back through the on... callbacks: a paint redraws
 * the area, a press goes to one view. While a view handles a press it can call doIdleStuff, which
 * takes further input and redraws before the press has returned.
 */
#include "kit/frame.h"

#include <algorithm>

// The surface takes only the size of rect, so drawing coordinates start at (0, 0) wherever rect
// lies.
CFrame::CFrame(const CRect& rect, void* systemWindow, AEffGUIEditor* owner)
    : size(rect),
      editor(owner),
      surface(rect.width(), rect.height()),
      context(this, &surface),
      window(createPlatformWindow(systemWindow, rect, *this)) {}

CFrame::~CFrame() {
    // The window goes first, so that nothing reaches views being destroyed.
    window.reset();
    modalView = nullptr;
    for (CView* view : views) delete view;
    views.clear();
    if (background) background->forget();
}

void CFrame::setBackground(CBitmap* bitmap) {
    // The new bitmap is remembered before the old one is forgotten, so setting the same bitmap
    // again cannot drop its last reference.
    if (bitmap) bitmap->remember();
    if (background) background->forget();
    background = bitmap;
}

bool CFrame::addView(CView* view) {
    if (!view) return false;
    view->setParentFrame(this);
    views.push_back(view);
    return true;
}

bool CFrame::removeView(CView* view, bool deleteView) {
    auto found = std::find(views.begin(), views.end(), view);
    if (found == views.end()) return false;
    // The view leaves the list and the modal slot before it is deleted, so neither keeps a
    // dangling pointer.
    views.erase(found);
    if (modalView == view) modalView = nullptr;
    if (deleteView)
        delete view;
    else
        view->setParentFrame(nullptr);
    return true;
}

CView* CFrame::getView(long index) const {
    return index >= 0 && index < getNbViews() ? views[index] : nullptr;
}

bool CFrame::setModalView(CView* view) {
    // Null is accepted at any time; a second view is refused until then, even the one already
    // modal.
    if (view && modalView) return false;
    modalView = view;
    return true;
}

void CFrame::drawAll() {
    const CRect all(0, 0, size.width(), size.height());
    context.setFillColor(backgroundColor);
    context.fillRect(all);
    if (background) background->draw(&context, all);
    for (CView* view : views) {
        // Cleared before drawing, so a change that marks the view during its draw stays pending
        // for the next update.
        view->setDirty(false);
        view->draw(&context);
    }
}

void CFrame::redraw() {
    drawRect(CRect(0, 0, size.width(), size.height()));
}

void CFrame::drawRect(const CRect& area) {
    // Every view is drawn again, and the clip alone limits the result to area.
    context.setClipRect(area);
    drawAll();
    context.resetClipRect();
    present();
}

void CFrame::drawView(CView* view) {
    if (!view) return;
    view->setDirty(false);
    view->draw(&context);
    present();
}

void CFrame::update() {
    if (modalView) {
        modalView->update(&context);
    } else {
        for (CView* view : views) view->update(&context);
    }
    present();
}

void CFrame::idle() {
    // Events come first, since a paint among them sets painted and lets this same call update.
    if (window) window->processPendingEvents();
    if (painted && isOpen()) update();
}

void CFrame::doIdleStuff() {
    if (window) window->waitForInput();
    update();
}

void CFrame::present() {
    const CRect area = context.takeTouchedArea();
    if (window && !area.isEmpty()) window->present(surface, area);
}

void CFrame::onPaint(const CRect& area) {
    painted = true;
    drawRect(area);
}

void CFrame::onMouseDown(const CPoint& where, long buttons) {
    CPoint point = where;
    if (modalView) {
        if (modalView->getMouseEnabled() && point.isInside(modalView->getMouseableArea()))
            modalView->mouse(&context, point);
    } else {
        // Runs from the last view added, which lies on top, and stops at the first hit.
        for (auto view = views.rbegin(); view != views.rend(); ++view) {
            if ((*view)->getMouseEnabled() && point.isInside((*view)->getMouseableArea())) {
                (*view)->mouse(&context, point);
                break;
            }
        }
    }
    (void)buttons;  // the view reads the buttons from the context
    present();
}

void CFrame::onMouseUp(const CPoint& where, long buttons) {
    (void)where;
    (void)buttons;
}

void CFrame::onMouseMove(const CPoint& where, long buttons) {
    (void)where;
    (void)buttons;
}
