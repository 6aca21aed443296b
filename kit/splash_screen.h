// A hot zone that shows a picture over the frame: a press on the zone shows the bitmap
// in the display rectangle as the frame's modal view, a press on the picture hides it
// and redraws the whole frame. The value is 1 while the picture is shown.
#pragma once

#include "kit/control.h"

class CSplashScreen : public CControl {
  public:
    CSplashScreen(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                  const CRect& toDisplay, const CPoint& offset);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

  protected:
    CRect toDisplay;
    CRect keepSize;
    CPoint offset;
};
