// The little-endian fields and headers of Windows bitmap files, for the tools that write
// them: the plug-ins' bitmap resources and the setup wizard's picture and icon.
#pragma once

#include <cstdint>
#include <vector>

inline void put16(std::vector<uint8_t>& out, unsigned value) {
    out.push_back(value & 0xff);
    out.push_back((value >> 8) & 0xff);
}

inline void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// A BITMAPINFOHEADER of an uncompressed bottom-up bitmap at 72 dpi.
inline void infoHeader(std::vector<uint8_t>& out, int width, int height, int bits,
                       uint32_t imageSize, uint32_t colours) {
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);  // planes
    put16(out, static_cast<unsigned>(bits));
    put32(out, 0);  // uncompressed
    put32(out, imageSize);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, colours);
    put32(out, 0);
}

// The file header and the info header of a .bmp file whose palette of colours entries and
// imageSize bytes of rows follow.
inline void bmpFileHeaders(std::vector<uint8_t>& out, int width, int height, int bits,
                           uint32_t imageSize, uint32_t colours) {
    const uint32_t offset = 14 + 40 + colours * 4;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + imageSize);
    put32(out, 0);
    put32(out, offset);
    infoHeader(out, width, height, bits, imageSize, colours);
}
