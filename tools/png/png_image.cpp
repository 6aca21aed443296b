/*
 * Passes pictures between PNG files and RgbImage through libpng's simplified interface, in which
 * one zeroed png_image with its version set carries the size, format and error message of a single
 * transfer. Failures return false with the path in front of the cause.
 */
#include "tools/png/png_image.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Closes the file on each way out of writePng; unique_ptr skips the deleter for a null pointer, so
// a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

bool readPng(const std::string& path, RgbImage& image, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = path + ": " + png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGB;
    // Decoding goes into a local picture, so the caller's image is replaced only on success.
    RgbImage read(static_cast<int>(png.width), static_cast<int>(png.height));
    // A row stride of 0 means tightly packed rows, as RgbImage stores them.
    if (!png_image_finish_read(&png, nullptr, read.rgb.data(), 0, nullptr)) {
        error = path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    image = std::move(read);
    return true;
}

bool writePng(const std::string& path, const RgbImage& image, std::string& error) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = path + ": cannot be written";
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_stdio(&png, file.get(), 0, image.rgb.data(), 0, nullptr)) {
        error = path + ": " + png.message;
        return false;
    }
    return true;
}
