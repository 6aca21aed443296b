/*
 * Keeps a bitmap's pixels either shared with others of the same resource or owned, and switches
 * from the first to the second before drawing into them. Blitting reads whichever is current and
 * reports the target rectangle to the context as touched.
 */
#include "kit/bitmap.h"

#include <atomic>

#include "kit/draw_context.h"
#include "kit/raster.h"
#include "kit/resource_pixels.h"

namespace {

std::atomic<long> liveBitmaps{0};

}  // namespace

CBitmap::CBitmap(long id) : shared(sharedResourcePixels(id)) {
    if (shared) {
        width = shared->width();
        height = shared->height();
    }
    ++liveBitmaps;
}

// A negative size becomes 0, so (-5, 20) gives a bitmap that is not loaded and never allocates.
CBitmap::CBitmap(long w, long h) : width(w > 0 ? w : 0), height(h > 0 ? h : 0) {
    ++liveBitmaps;
}

CBitmap::~CBitmap() {
    --liveBitmaps;
}

long CBitmap::instances() {
    return liveBitmaps.load();
}

const PixelSurface& CBitmap::getPixels() const {
    if (shared) return *shared;
    if (own.empty() && isLoaded()) own = PixelSurface(width, height);
    return own;
}

PixelSurface& CBitmap::getPixelsToDrawInto() {
    if (shared) {
        // Copied before the reset, which may release the last reference to the shared pixels.
        own = *shared;
        shared.reset();
    }
    // Called for its side effect: it allocates a blank bitmap's pixels on first use.
    getPixels();
    return own;
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    if (!context || !isLoaded()) return;
    copyPixels(context->getSurface(), context->getClipRect(), rect, getPixels(), offset);
    context->touch(rect);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    if (!context || !isLoaded()) return;
    const uint32_t key = pixelOf(kTransparentCColor);
    copyPixels(context->getSurface(), context->getClipRect(), rect, getPixels(), offset, &key);
    context->touch(rect);
}
