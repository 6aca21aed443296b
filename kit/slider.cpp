/*
 * Turns a value into a handle position and pointer movement back into a value. Drawing and the
 * press test both go through handleRect, so the handle is grabbed where it is shown. A drag runs
 * as a loop inside the mouse call until the left button is up, and calls the frame's idle work on
 * each pass to keep the editor running.
 */
#include "kit/slider.h"

#include "kit/frame.h"
#include "kit/mouse_buttons.h"

CSlider::CSlider(const CRect& rect, CControlListener* controlListener, long controlTag,
                 long minimum, long maximum, CBitmap* handleBitmap, CBitmap* backgroundBitmap,
                 const CPoint& backgroundOffset, long sliderStyle)
    : CControl(rect, controlListener, controlTag, backgroundBitmap),
      minPos(minimum),
      maxPos(maximum),
      handle(handleBitmap),
      offset(backgroundOffset),
      style(sliderStyle) {
    // The slider holds its own reference to the handle, given back in the destructor.
    if (handle) handle->remember();
}

CSlider::~CSlider() {
    if (handle) handle->forget();
}

void CSlider::setOffsetHandle(const CPoint& newOffset) {
    offsetHandle = newOffset;
    setDirty();
}

// Horizontally kRight has to be set; vertically it is the absence of kTop that counts, so a
// vertical style with neither kTop nor kBottom also grows upwards.
bool CSlider::growsBackwards() const {
    return isHorizontal() ? (style & kRight) != 0 : (style & kTop) == 0;
}

CRect CSlider::handleRect(float forValue) const {
    // Values beyond 0..1 (or not numbers) from a host are drawn at the nearest end.
    double share = forValue > 0.0f ? (forValue < 1.0f ? forValue : 1.0) : 0.0;
    if (growsBackwards()) share = 1.0 - share;
    // With minPos 10 and maxPos 110 a value of 0.25 gives 35, or 85 when growing backwards. This
    // is already a frame coordinate, so the view's corner is added only across the travel.
    const long position = minPos + static_cast<long>(share * (maxPos - minPos));
    const long width = handle ? handle->getWidth() : 0;
    const long height = handle ? handle->getHeight() : 0;
    if (isHorizontal()) {
        const long left = position + offsetHandle.h;
        const long top = size.top + offsetHandle.v;
        return CRect(left, top, left + width, top + height);
    }
    const long left = size.left + offsetHandle.h;
    const long top = position + offsetHandle.v;
    return CRect(left, top, left + width, top + height);
}

void CSlider::draw(CDrawContext* context) {
    if (background) background->draw(context, size, offset);
    if (!handle) return;
    const CRect rect = handleRect(value);
    if (transparentHandle)
        handle->drawTransparent(context, rect);
    else
        handle->draw(context, rect);
}

void CSlider::mouse(CDrawContext* context, CPoint& where) {
    if (!mouseEnabled) return;
    const long buttons = context->getMouseButtons();
    // The whole button state must match, so a further modifier held with Alt makes the press do
    // nothing.
    if (buttons == (kLButton | kAlt)) {
        value = defaultValue.load();
        bounceValue();
        notifyListener(context);
        return;
    }
    if (buttons != kLButton && buttons != (kLButton | kShift)) return;
    if (!where.isInside(handleRect(value))) return;
    dragFrom(context, where, buttons);
}

void CSlider::dragFrom(CDrawContext* context, const CPoint& where, long buttons) {
    // An empty or reversed travel counts as 1, which keeps the division below from dividing by
    // zero.
    const double travel = maxPos > minPos ? maxPos - minPos : 1;
    const double direction = growsBackwards() ? -1.0 : 1.0;
    // The value follows the pointer's movement from an anchor; a change of Shift moves the
    // anchor to where the pointer is, so the handle does not jump.
    bool fine = (buttons & kShift) != 0;
    long anchor = along(where);
    double anchorValue = value;
    while (true) {
        buttons = context->getMouseButtons();
        if (!(buttons & kLButton)) break;
        CPoint pointer = where;
        context->getMouseLocation(pointer);
        const bool nowFine = (buttons & kShift) != 0;
        if (nowFine != fine) {
            fine = nowFine;
            anchor = along(pointer);
            anchorValue = value;
        }
        const double moved = along(pointer) - anchor;
        // Computed from the anchor and not from the last value, so rounding does not add up. Over
        // a travel of 100, moving 20 pixels changes the value by 0.2, or by 0.02 with Shift.
        const float newValue =
            static_cast<float>(anchorValue + direction * moved / (fine ? 10.0 * travel : travel));
        const float before = value;
        value = newValue;
        bounceValue();
        // Read back after bounceValue, so the listener is told only if the stored value really
        // differs.
        if (value.load() != before) notifyListener(context);
        if (CFrame* frame = getFrame())
            frame->doIdleStuff();
        else
            break;
    }
}
