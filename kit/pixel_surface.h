// A picture in memory: 32-bit pixels 0x00RRGGBB, row after row. Frames draw into one
// and hand it to their window; bitmaps keep their pixels in one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/geometry.h"

class PixelSurface {
  public:
    PixelSurface() = default;
    PixelSurface(long width, long height, uint32_t fill = 0)
        : surfaceWidth(width > 0 ? width : 0),
          surfaceHeight(height > 0 ? height : 0),
          data(static_cast<size_t>(surfaceWidth) * surfaceHeight, fill) {}

    long width() const { return surfaceWidth; }
    long height() const { return surfaceHeight; }
    CRect bounds() const { return CRect(0, 0, surfaceWidth, surfaceHeight); }
    bool empty() const { return data.empty(); }

    uint32_t* row(long y) { return data.data() + static_cast<size_t>(y) * surfaceWidth; }
    const uint32_t* row(long y) const {
        return data.data() + static_cast<size_t>(y) * surfaceWidth;
    }
    uint32_t pixel(long x, long y) const { return row(y)[x]; }
    const std::vector<uint32_t>& pixels() const { return data; }

  private:
    long surfaceWidth = 0;
    long surfaceHeight = 0;
    std::vector<uint32_t> data;
};
