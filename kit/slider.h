// Sliders: a handle bitmap moving along a travel over a piece of a background bitmap.
// The handle's leading edge stands at minPos plus the share of the travel that the value
// gives, counted from the end where the value is 0. A left press on the handle drags it,
// keeping the point where it was grabbed under the pointer (ten times finer while Shift
// is held); Alt with the left button sets the default value. The listener hears every
// change.
#pragma once

#include "kit/control.h"
#include "kit/control_styles.h"

class CSlider : public CControl {
  public:
    // minPos and maxPos are the handle's first and last leading-edge positions in frame
    // pixels; offset is the point of the background drawn at the slider's corner.
    CSlider(const CRect& size, CControlListener* listener, long tag, long minPos, long maxPos,
            CBitmap* handle, CBitmap* background, const CPoint& offset, long style);
    ~CSlider() override;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

    // Where the handle sits across the travel (and along it, added to the position).
    void setOffsetHandle(const CPoint& offset);
    // The handle leaves out its transparent colour (the default) or covers its rectangle.
    void setDrawTransparentHandle(bool state) { transparentHandle = state; }

    // The handle's rectangle in frame pixels for a value.
    CRect handleRect(float forValue) const;

  protected:
    bool isHorizontal() const { return (style & kVertical) == 0; }
    // Whether the value grows towards smaller coordinates (kRight, kBottom).
    bool growsBackwards() const;
    long along(const CPoint& point) const { return isHorizontal() ? point.h : point.v; }
    void dragFrom(CDrawContext* context, const CPoint& where, long buttons);

    long minPos;
    long maxPos;
    CBitmap* handle;
    CPoint offset;
    long style;
    CPoint offsetHandle;
    bool transparentHandle = true;
};

class CHorizontalSlider : public CSlider {
  public:
    CHorizontalSlider(const CRect& size, CControlListener* listener, long tag, long minPos,
                      long maxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                      long style = kLeft)
        : CSlider(size, listener, tag, minPos, maxPos, handle, background, offset,
                  (style & ~kVertical) | kHorizontal) {}
};

class CVerticalSlider : public CSlider {
  public:
    CVerticalSlider(const CRect& size, CControlListener* listener, long tag, long minPos,
                    long maxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                    long style = kBottom)
        : CSlider(size, listener, tag, minPos, maxPos, handle, background, offset,
                  (style & ~kHorizontal) | kVertical) {}
};
