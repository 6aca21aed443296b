/*
 * Reads an info header, checks it against the bytes at hand and converts the rows to top-down
 * 0x00RRGGBB pixels. Each size is checked before it is used to compute an offset or to read. The
 * picture is built in a local surface and moved out at the end, so a refusal leaves the caller's
 * pixels untouched.
 */
#include "kit/platform/dib_pixels.h"

#include <cstdint>
#include <utility>

namespace {

constexpr size_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;   // BI_RGB
constexpr uint32_t kBitFields = 3;      // BI_BITFIELDS: three masks after the header
constexpr long kLargestSide = 1 << 15;  // far beyond any editor picture

// Builds the value from the last byte down: 0x34 0x12 gives 0x1234.
uint32_t littleEndian(const unsigned char* at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

}  // namespace

bool decodeDibPixels(const unsigned char* bytes, size_t size, PixelSurface& pixels) {
    if (!bytes || size < kInfoHeaderSize) return false;
    const uint32_t headerSize = littleEndian(bytes, 4);
    if (headerSize < kInfoHeaderSize || headerSize > size) return false;
    const long width = static_cast<int32_t>(littleEndian(bytes + 4, 4));
    const long signedHeight = static_cast<int32_t>(littleEndian(bytes + 8, 4));
    const uint32_t bitsPerPixel = littleEndian(bytes + 14, 2);
    const uint32_t compression = littleEndian(bytes + 16, 4);
    const uint32_t paletteColours = littleEndian(bytes + 32, 4);
    // A negative height means that the first stored row is the top one.
    const bool topDown = signedHeight < 0;
    const long height = topDown ? -signedHeight : signedHeight;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return false;
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    // Bounds the colour count first, so that the multiplication by 4 below stays within size.
    if (paletteColours > size / 4) return false;
    size_t offset = headerSize + static_cast<size_t>(paletteColours) * 4;
    if (compression == kBitFields) {
        // Masks that put the bytes anywhere but blue, green, red are not read. They follow
        // a plain info header, and stand at the same place inside the larger ones.
        if (bitsPerPixel != 32) return false;
        const size_t masks = kInfoHeaderSize;
        if (size < masks + 12 || littleEndian(bytes + masks, 4) != 0xff0000 ||
            littleEndian(bytes + masks + 4, 4) != 0x00ff00 ||
            littleEndian(bytes + masks + 8, 4) != 0x0000ff)
            return false;
        // Only after a plain header do the masks take up 12 bytes of their own; a larger header
        // already counts them in headerSize.
        if (headerSize == kInfoHeaderSize) offset += 12;
    } else if (compression != kUncompressed) {
        return false;
    }
    const size_t pixelBytes = bitsPerPixel / 8;
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which gives 16
    // bytes.
    const size_t stride = (static_cast<size_t>(width) * bitsPerPixel + 31) / 32 * 4;
    // Dividing the remaining bytes by the stride avoids a product of stride and height that could
    // overflow.
    if (offset > size || (size - offset) / stride < static_cast<size_t>(height)) return false;

    PixelSurface decoded(width, height);
    for (long y = 0; y < height; ++y) {
        // In a bottom-up picture of 3 rows, output row 0 reads stored row 2.
        const unsigned char* in = bytes + offset + stride * (topDown ? y : height - 1 - y);
        uint32_t* out = decoded.row(y);
        for (long x = 0; x < width; ++x, in += pixelBytes)
            out[x] = (uint32_t(in[2]) << 16) | (uint32_t(in[1]) << 8) | in[0];
    }
    pixels = std::move(decoded);
    return true;
}
