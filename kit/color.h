// Colours as red, green and blue bytes; the fourth byte is unused.
#pragma once

#include <cstdint>

// Four bytes aligned as one word, so that a colour shared between threads is one atomic
// word for every compiler.
struct alignas(4) CColor {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
    unsigned char unused;

    bool operator==(const CColor& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
    bool operator!=(const CColor& o) const { return !(*this == o); }
};

// A surface pixel: 0x00RRGGBB.
inline uint32_t pixelOf(const CColor& color) {
    return (uint32_t(color.red) << 16) | (uint32_t(color.green) << 8) | color.blue;
}
inline CColor colorOf(uint32_t pixel) {
    return CColor{static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                  static_cast<unsigned char>(pixel), 0};
}

constexpr CColor kTransparentCColor = {255, 0, 255, 0};  // the key colour of transparent blits
constexpr CColor kBlackCColor = {0, 0, 0, 0};
constexpr CColor kWhiteCColor = {255, 255, 255, 0};
constexpr CColor kGreyCColor = {127, 127, 127, 0};
constexpr CColor kRedCColor = {255, 0, 0, 0};
constexpr CColor kGreenCColor = {0, 255, 0, 0};
constexpr CColor kBlueCColor = {0, 0, 255, 0};
constexpr CColor kYellowCColor = {255, 255, 0, 0};
constexpr CColor kCyanCColor = {0, 255, 255, 0};
constexpr CColor kMagentaCColor = {255, 0, 255, 0};
