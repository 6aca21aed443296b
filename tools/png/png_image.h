// Reading and writing 24-bit RGB pictures as PNG files (through libpng), for the tools
// that make, embed and compare the editors' pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    RgbImage() = default;
    RgbImage(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {}

    uint8_t* at(int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    bool operator==(const RgbImage& o) const {
        return width == o.width && height == o.height && rgb == o.rgb;
    }

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // three bytes a pixel, row after row
};

// Reads any PNG as 8-bit RGB (alpha, palettes and grey are converted). On failure returns
// false and sets error to one line naming the cause.
bool readPng(const std::string& path, RgbImage& image, std::string& error);
bool writePng(const std::string& path, const RgbImage& image, std::string& error);
