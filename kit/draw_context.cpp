/*
 * Draws lines, rectangles and text into a surface, each cut to the clip rectangle, and gathers the
 * area changed. Each drawing call reports its extent through touch, and takeTouchedArea hands over
 * the union and starts afresh.
 */
#include "kit/draw_context.h"

#include "kit/fonts/glyph_face.h"
#include "kit/frame.h"
#include "kit/platform/platform_window.h"
#include "kit/raster.h"
#include "kit/text_renderer.h"

// The target must not be null, as its bounds become the first clip; the frame may be, and then the
// mouse queries have no window to ask.
CDrawContext::CDrawContext(CFrame* owner, PixelSurface* target)
    : frame(owner), surface(target), clipRect(target->bounds()) {}

void CDrawContext::lineTo(const CPoint& point) {
    drawLinePixels(*surface, clipRect, pen, point, pixelOf(frameColor));
    // Right and bottom are exclusive, hence the + 1: a line from (10, 5) to (4, 5) touches (4, 5,
    // 11, 6).
    CRect span(pen.h < point.h ? pen.h : point.h, pen.v < point.v ? pen.v : point.v,
               (pen.h > point.h ? pen.h : point.h) + 1, (pen.v > point.v ? pen.v : point.v) + 1);
    touch(span);
    pen = point;
}

void CDrawContext::setFont(CFont fontID, long size, long style) {
    (void)size;
    (void)style;
    font = fontID;
}

void CDrawContext::fillRect(const CRect& rect) {
    fillPixels(*surface, clipRect, rect, pixelOf(fillColor));
    touch(rect);
}

void CDrawContext::drawRect(const CRect& rect) {
    // Without this check an empty rectangle would still get one-pixel edges.
    if (rect.isEmpty()) return;
    const uint32_t pixel = pixelOf(frameColor);
    fillPixels(*surface, clipRect, CRect(rect.left, rect.top, rect.right, rect.top + 1), pixel);
    // The edges lie inside the rectangle: for (0, 0, 10, 5) the bottom one is row 4 and the right
    // one column 9.
    fillPixels(*surface, clipRect, CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom),
               pixel);
    fillPixels(*surface, clipRect, CRect(rect.left, rect.top, rect.left + 1, rect.bottom), pixel);
    fillPixels(*surface, clipRect, CRect(rect.right - 1, rect.top, rect.right, rect.bottom), pixel);
    touch(rect);
}

void CDrawContext::drawString(const char* string, const CRect& rect, short opaque,
                              CHoriTxtAlign hAlign) {
    if (!string) return;
    if (opaque) fillRect(rect);
    drawTextLine(*surface, clipRect, faceOf(font), string, rect, hAlign, pixelOf(fontColor));
    touch(rect);
}

long CDrawContext::getStringWidth(const char* string) const {
    return string ? textWidth(faceOf(font), string) : 0;
}

void CDrawContext::setClipRect(const CRect& clip) {
    clipRect = clip;
    // Bounding by the surface keeps a clip larger than the target from letting drawing run past
    // its pixels.
    clipRect.bound(surface->bounds());
}

long CDrawContext::getMouseButtons() const {
    PlatformWindow* window = frame ? frame->getPlatformWindow() : nullptr;
    return window ? window->pointerButtons() : 0;
}

void CDrawContext::getMouseLocation(CPoint& where) const {
    PlatformWindow* window = frame ? frame->getPlatformWindow() : nullptr;
    // Without a window the caller's point keeps its old value.
    if (window) where = window->pointerLocation();
}

void CDrawContext::touch(const CRect& rect) {
    CRect r = rect;
    r.bound(clipRect);
    touched.unite(r);
}

CRect CDrawContext::takeTouchedArea() {
    const CRect area = touched;
    touched = CRect();
    return area;
}
