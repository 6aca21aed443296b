// A two-state switch: its bitmap holds the off image above the on image. A left or right
// press toggles it.
#pragma once

#include "kit/control.h"

class COnOffButton : public CControl {
  public:
    // size is as wide as the bitmap and half as high.
    COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* bitmap,
                 long style = 0);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

  protected:
    long style;
};
