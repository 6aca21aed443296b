// A draw context on a picture of its own or on a bitmap, whose result is copied into
// another context: views that keep a picture between redraws draw through one.
#pragma once

#include "kit/bitmap.h"
#include "kit/draw_context.h"

// Holds an offscreen context's own picture; a base so that it exists before the context.
struct OffscreenPicture {
    PixelSurface ownSurface;
};

class COffscreenContext : private OffscreenPicture, public CDrawContext {
  public:
    // On bitmap: with drawInBitmap the context draws into the bitmap itself, otherwise
    // into a copy of it. The pointer state is that of context's frame.
    COffscreenContext(CDrawContext* context, CBitmap* bitmap, bool drawInBitmap = false);
    // On a blank picture of the given size.
    COffscreenContext(CFrame* frame, long width, long height,
                      const CColor& backgroundColor = kBlackCColor);
    ~COffscreenContext() override;

    // Copies this context's picture, from srcOffset on, into destRect of dest.
    void copyFrom(CDrawContext* dest, const CRect& destRect,
                  const CPoint& srcOffset = CPoint(0, 0));
    long getWidth() const { return surface->width(); }
    long getHeight() const { return surface->height(); }

  private:
    CBitmap* bitmap = nullptr;  // remembered while drawn into
};
