#include "kit/bitmap.h"

#include <atomic>

#include "kit/bitmap_resources.h"
#include "kit/draw_context.h"
#include "kit/raster.h"

namespace {

std::atomic<long> liveBitmaps{0};

}  // namespace

CBitmap::CBitmap(long id) : resourceID(id) {
    loadBitmapResource(id, pixels);
    ++liveBitmaps;
}

CBitmap::CBitmap(long width, long height) : pixels(width, height) {
    ++liveBitmaps;
}

CBitmap::~CBitmap() {
    --liveBitmaps;
}

long CBitmap::instances() {
    return liveBitmaps.load();
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    if (!context || !isLoaded()) return;
    copyPixels(context->getSurface(), context->getClipRect(), rect, pixels, offset);
    context->touch(rect);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    if (!context || !isLoaded()) return;
    const uint32_t key = pixelOf(transparentColor);
    copyPixels(context->getSurface(), context->getClipRect(), rect, pixels, offset, &key);
    context->touch(rect);
}
