/*
 * Toggles a value between 0 and 1 on a press and draws the matching half of its bitmap.
 */
#include "kit/on_off_button.h"

#include "kit/mouse_buttons.h"

COnOffButton::COnOffButton(const CRect& rect, CControlListener* controlListener, long controlTag,
                           CBitmap* bitmap, long buttonStyle)
    : CControl(rect, controlListener, controlTag, bitmap), style(buttonStyle) {}

void COnOffButton::draw(CDrawContext* context) {
    if (!background) return;
    // With a bitmap 60 pixels high, 0 draws from row 0 and any other value from row 30.
    const long top = value.load() != 0.0f ? background->getHeight() / 2 : 0;
    background->draw(context, size, CPoint(0, top));
}

void COnOffButton::mouse(CDrawContext* context, CPoint& where) {
    (void)where;
    if (!mouseEnabled) return;
    if (!(context->getMouseButtons() & (kLButton | kRButton))) return;
    // A value whose integer part is not 0 switches off, any other on.
    const float v = value;
    value = v >= 1.0f || v <= -1.0f ? 0.0f : 1.0f;
    // The button is drawn right here, so no update is pending; the listener is told last and finds
    // the new value stored.
    setDirty(false);
    draw(context);
    notifyListener(context);
}
