// A picture that views draw from: loaded by resource id from the plug-in library, or
// blank for drawing into. Reference counted; a resource the library lacks gives a bitmap
// of size 0 that draws nothing.
#pragma once

#include "kit/color.h"
#include "kit/pixel_surface.h"
#include "kit/reference_counter.h"

class CDrawContext;

class CBitmap : public CReferenceCounter {
  public:
    explicit CBitmap(long resourceID);
    // A blank (black) bitmap to draw into through an offscreen context.
    CBitmap(long width, long height);

    long getWidth() const { return pixels.width(); }
    long getHeight() const { return pixels.height(); }
    long getResourceID() const { return resourceID; }
    bool isLoaded() const { return !pixels.empty(); }

    // Copies the bitmap, from offset on, into rect (clipped to what the bitmap has).
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));
    // The same, leaving out pixels of the transparent colour.
    void drawTransparent(CDrawContext* context, const CRect& rect,
                         const CPoint& offset = CPoint(0, 0));
    void setTransparentColor(const CColor& color) { transparentColor = color; }
    CColor getTransparentColor() const { return transparentColor; }

    PixelSurface& getPixels() { return pixels; }
    const PixelSurface& getPixels() const { return pixels; }

    // Bitmaps alive in this library, for leak checks.
    static long instances();

  protected:
    ~CBitmap() override;

  private:
    long resourceID = 0;
    PixelSurface pixels;
    CColor transparentColor = kTransparentCColor;
};
