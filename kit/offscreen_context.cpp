/*
 * Draws into a private picture or straight into a bitmap, and copies the result to another
 * context. The surface pointer selects between the two, and both copying and the size queries go
 * through it.
 */
#include "kit/offscreen_context.h"

#include "kit/raster.h"

COffscreenContext::COffscreenContext(CDrawContext* context, CBitmap* target, bool drawInBitmap)
    : CDrawContext(context ? context->getFrame() : nullptr, &ownSurface) {
    if (target && drawInBitmap) {
        bitmap = target;
        bitmap->remember();
        surface = &bitmap->getPixelsToDrawInto();
    } else if (target) {
        ownSurface = target->getPixels();
    }
    // The surface was switched or refilled after the base was constructed, so the clip must follow
    // its present bounds.
    resetClipRect();
}

COffscreenContext::COffscreenContext(CFrame* owner, long width, long height,
                                     const CColor& backgroundColor)
    : OffscreenPicture{PixelSurface(width, height, pixelOf(backgroundColor))},
      CDrawContext(owner, &ownSurface) {}

COffscreenContext::~COffscreenContext() {
    if (bitmap) bitmap->forget();
}

void COffscreenContext::copyFrom(CDrawContext* dest, const CRect& destRect,
                                 const CPoint& srcOffset) {
    if (!dest) return;
    copyPixels(dest->getSurface(), dest->getClipRect(), destRect, *surface, srcOffset);
    // Marks the area as changed so that the frame's next present shows it.
    dest->touch(destRect);
}
