// A picture that views draw from: loaded by resource id from the plug-in library, or
// blank for drawing into. Reference counted; a resource the library lacks gives a bitmap
// of size 0 that draws nothing. Bitmaps of one resource share its decoded pixels until
// one of them is drawn into, which then gets a copy of its own; a blank bitmap takes its
// memory when it is first used.
#pragma once

#include <memory>

#include "kit/color.h"
#include "kit/pixel_surface.h"
#include "kit/reference_counter.h"

class CDrawContext;

class CBitmap : public CReferenceCounter {
  public:
    explicit CBitmap(long resourceID);
    // A blank (black) bitmap to draw into through an offscreen context.
    CBitmap(long width, long height);

    long getWidth() const { return width; }
    long getHeight() const { return height; }
    bool isLoaded() const { return width > 0 && height > 0; }

    // Copies the bitmap, from offset on, into rect (clipped to what the bitmap has).
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));
    // The same, leaving out pixels of the transparent colour.
    void drawTransparent(CDrawContext* context, const CRect& rect,
                         const CPoint& offset = CPoint(0, 0));

    const PixelSurface& getPixels() const;
    // The pixels to draw into: this bitmap's own from now on.
    PixelSurface& getPixelsToDrawInto();

    // Bitmaps alive in this library, for leak checks.
    static long instances();

  protected:
    ~CBitmap() override;

  private:
    long width = 0;
    long height = 0;
    // The resource's pixels while they are shared, else none.
    std::shared_ptr<const PixelSurface> shared;
    // The bitmap's own pixels once it needs them (filled at the first use).
    mutable PixelSurface own;
};
