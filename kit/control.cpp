#include "kit/control.h"

CControl::CControl(const CRect& rect, CControlListener* controlListener, long controlTag,
                   CBitmap* backgroundBitmap)
    : CView(rect), listener(controlListener), tag(controlTag) {
    setBackground(backgroundBitmap);
}

CControl::~CControl() {
    if (background) background->forget();
}

void CControl::bounceValue() {
    const float v = value;
    if (v > vmax)
        value = vmax.load();
    else if (v < vmin)
        value = vmin.load();
}

void CControl::setBackground(CBitmap* bitmap) {
    if (bitmap) bitmap->remember();
    if (background) background->forget();
    background = bitmap;
}

bool CControl::isDirty() const {
    return CView::isDirty() || value.load() != oldValue.load();
}

void CControl::setDirty(bool state) {
    CView::setDirty(state);
    // Clean means drawn with the value of now; the draw that follows reads it again,
    // so a value set in between shows as a change at the next update.
    if (!state) oldValue = value.load();
}

void CControl::notifyListener(CDrawContext* context) {
    if (listener) listener->valueChanged(context, this);
}
