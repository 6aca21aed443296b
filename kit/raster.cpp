/*
 * Writes 32-bit pixels straight into a surface: fills, copies, lines and shapes blended through
 * coverage. Each routine first narrows its target to what the clip and the surface share, so the
 * loops behind it need no bounds test; only a line with an end outside that box is tested point by
 * point. No state is kept between calls.
 */
#include "kit/raster.h"

#include <cstdlib>
#include <cstring>

namespace {

CRect visible(const PixelSurface& surface, const CRect& clip, const CRect& area) {
    CRect r = area;
    r.bound(clip);
    r.bound(surface.bounds());
    return r;
}

// Blends the three low bytes one by one and leaves the top byte 0. Adding 127 with the sign of the
// difference makes the truncating division round to the nearest step: from 100 to 200 at alpha 128
// gives (12800 + 127) / 255 = 50, so 150. Equal channels stay as they are.
uint32_t mix(uint32_t under, uint32_t over, unsigned alpha) {
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = (under >> shift) & 0xff;
        const int b = (over >> shift) & 0xff;
        const int c = a + ((b - a) * static_cast<int>(alpha) + (b > a ? 127 : -127)) / 255;
        result |= static_cast<uint32_t>(c) << shift;
    }
    return result;
}

}  // namespace

void fillPixels(PixelSurface& surface, const CRect& clip, const CRect& area, uint32_t pixel) {
    const CRect r = visible(surface, clip, area);
    for (long y = r.top; y < r.bottom; ++y) {
        uint32_t* row = surface.row(y);
        for (long x = r.left; x < r.right; ++x) row[x] = pixel;
    }
}

void copyPixels(PixelSurface& surface, const CRect& clip, const CRect& area,
                const PixelSurface& source, const CPoint& sourceOrigin,
                const uint32_t* transparentKey) {
    // The part of the source that exists, placed where area puts the origin.
    CRect sourceArea = source.bounds();
    // Moves the source's bounds into surface coordinates, so that bounding by them also stops
    // reads outside the source. With area.left 50 and sourceOrigin.h 10 the shift is 40; dx below
    // is its opposite, -40, and x 50 reads source column 10.
    sourceArea.offset(area.left - sourceOrigin.h, area.top - sourceOrigin.v);
    CRect r = visible(surface, clip, area);
    r.bound(sourceArea);
    if (r.isEmpty()) return;
    const long dx = sourceOrigin.h - area.left;
    const long dy = sourceOrigin.v - area.top;
    const size_t width = static_cast<size_t>(r.right - r.left);
    for (long y = r.top; y < r.bottom; ++y) {
        uint32_t* row = surface.row(y) + r.left;
        const uint32_t* from = source.row(y + dy) + dx + r.left;
        if (!transparentKey) {
            std::memmove(row, from, width * sizeof(uint32_t));
            continue;
        }
        // The key is compared with all 32 bits, top byte included.
        const uint32_t key = *transparentKey;
        for (size_t x = 0; x < width; ++x)
            if (from[x] != key) row[x] = from[x];
    }
}

void drawLinePixels(PixelSurface& surface, const CRect& clip, const CPoint& from, const CPoint& to,
                    uint32_t pixel) {
    const CRect r = visible(surface, clip, surface.bounds());
    const long dx = std::labs(to.h - from.h);
    const long dy = -std::labs(to.v - from.v);
    const long sx = from.h < to.h ? 1 : -1;
    const long sy = from.v < to.v ? 1 : -1;
    // Holds the error of both axes in one number, with dy kept negative. From (0, 0) to (3, 1) it
    // starts at 2 and the pixels are (0, 0), (1, 0) and (2, 1). Both tests in a step must use the
    // same doubled value, taken before either changes the error.
    long error = dx + dy;
    long x = from.h;
    long y = from.v;
    if (r.pointInside(from) && r.pointInside(to)) {
        // Every point of the line lies in the box of its two ends, so inside the clip:
        // no point needs testing, and the pixel follows the steps directly.
        uint32_t* at = surface.row(y) + x;
        // Counted in pixels, which relies on rows lying exactly one surface width apart.
        const long rowStep = sy * surface.width();
        while (x != to.h || y != to.v) {
            *at = pixel;
            const long twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += sx;
                at += sx;
            }
            if (twice <= dx) {
                error += dx;
                y += sy;
                at += rowStep;
            }
        }
        return;
    }
    // Walks from the true start even when it is outside the clip, so the visible pixels are the
    // same ones the whole line would have.
    while (x != to.h || y != to.v) {
        if (r.pointInside(CPoint(x, y))) surface.row(y)[x] = pixel;
        const long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void blendCoverage(PixelSurface& surface, const CRect& clip, long x, long y,
                   const uint8_t* coverage, int width, int height, uint32_t pixel) {
    const CRect r = visible(surface, clip, CRect(x, y, x + width, y + height));
    for (long py = r.top; py < r.bottom; ++py) {
        uint32_t* row = surface.row(py);
        // Shifted back by x so that the surface column indexes the map directly. With x 10 and
        // width 8, column 13 of the third row reads 16 - 10 + 13 = 19, the fourth byte of that
        // row.
        const uint8_t* alpha = coverage + (py - y) * width - x;
        for (long px = r.left; px < r.right; ++px) {
            const unsigned a = alpha[px];
            if (a == 255)
                row[px] = pixel;
            else if (a)
                row[px] = mix(row[px], pixel, a);
        }
    }
}
