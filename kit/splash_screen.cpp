/*
 * Switches one control between a hot zone and a picture, with the value as the state. Opening
 * takes the frame's modal view and swaps the view's rectangles for the display area; closing puts
 * them back and redraws the frame, since the picture may have covered other views.
 */
#include "kit/splash_screen.h"

#include "kit/frame.h"

CSplashScreen::CSplashScreen(const CRect& rect, CControlListener* controlListener, long controlTag,
                             CBitmap* backgroundBitmap, const CRect& displayRect,
                             const CPoint& bitmapOffset)
    : CControl(rect, controlListener, controlTag, backgroundBitmap),
      toDisplay(displayRect),
      keepSize(rect),
      offset(bitmapOffset) {}

void CSplashScreen::draw(CDrawContext* context) {
    if (value.load() != 0.0f && background) background->draw(context, toDisplay, offset);
}

void CSplashScreen::mouse(CDrawContext* context, CPoint& where) {
    (void)where;
    if (!mouseEnabled) return;
    CFrame* frame = getFrame();
    if (value.load() == 0.0f) {
        // When there is no frame or it refuses the modal view, nothing has changed yet and the
        // listener is not told.
        if (!frame || !frame->setModalView(this)) return;
        value = 1.0f;
        keepSize = size;
        size = toDisplay;
        mouseableArea = toDisplay;
        setDirty(false);
        // Needs the value already at 1, as draw shows nothing at 0.
        draw(context);
    } else {
        value = 0.0f;
        size = keepSize;
        mouseableArea = keepSize;
        if (frame) {
            frame->setModalView(nullptr);
            frame->redraw();
        }
    }
    notifyListener(context);
}
