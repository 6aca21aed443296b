// The Windows DLLs carry their pictures as bitmap resources (RT_BITMAP) of the ids their
// editors load: read from the files' resource sections on the build machine and decoded
// as the kit decodes them, each equals its artwork picture pixel for pixel. And the
// kit's decoding of a bitmap resource, on pictures of every layout it takes or refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "kit/platform/dib_pixels.h"
#include "tests/setup/pe_resources.h"
#include "tests/support/file_bytes.h"
#include "tools/png/png_image.h"

namespace {

// Packs each pixel as 0x00RRGGBB, the form the decoded bitmaps are compared in: red 18, green 52
// and blue 86 become 0x123456. The top byte stays zero.
PixelSurface pixelsOf(const RgbImage& image) {
    PixelSurface pixels(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* rgb = image.at(x, y);
            pixels.row(y)[x] = (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
        }
    return pixels;
}

// What one DLL must carry. Each id is both the number of the bitmap resource and the name of its
// artwork file, so 128 stands for 128.png in the folder's artwork.
struct Library {
    const char* file;
    const char* folder;  // of its artwork
    std::vector<int> ids;
};

// Reads each DLL of both widths as a plain file, so no Windows loader is needed. The ids listed
// must be exactly the bitmaps present, and each must decode to its artwork.
TEST(WindowsBitmapResources, EveryDllCarriesItsArtworkAsBitmapsOfTheirIds) {
    const Library libraries[] = {
        {"Kiv_Lumaphase",
         "analyser",
         {128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140}},
        {"Kiv_Spatiora", "enhancer", {128, 134, 135, 136, 137, 138, 139, 140}},
        {"Kiv_Balvetta", "controller", {128, 134, 135, 136, 137, 138, 139, 140, 141}},
        {"Kiv_Dualmira", "msstereo", {128, 134, 135, 136, 137, 138, 139}}};
    for (const char* platform : {"win32", "win64"})
        for (const Library& library : libraries) {
            const std::string dll =
                std::string(KIV_SOURCE_ROOT) + "/dist/" + platform + "/" + library.file + ".dll";
            std::vector<PeResource> resources;
            std::string error;
            ASSERT_TRUE(readPeResources(readBytes(dll), resources, error)) << dll << ": " << error;
            std::map<std::string, std::string> bitmaps;
            // The reader writes numeric types and names with a # in front; type 2 is RT_BITMAP.
            // Other resource types are passed over.
            for (const PeResource& resource : resources)
                if (resource.type == "#2") bitmaps[resource.name] = resource.bytes;
            // The count catches a bitmap that is not listed and the search below one that is
            // lacking; only together do they prove the sets equal.
            EXPECT_EQ(bitmaps.size(), library.ids.size()) << dll;
            for (int id : library.ids) {
                const auto found = bitmaps.find("#" + std::to_string(id));
                ASSERT_NE(found, bitmaps.end()) << dll << " lacks bitmap " << id;
                const std::string artwork = std::string(KIV_SOURCE_ROOT) + "/" + library.folder +
                                            "/artwork/" + std::to_string(id) + ".png";
                RgbImage image;
                ASSERT_TRUE(readPng(artwork, image, error)) << error;
                PixelSurface decoded;
                ASSERT_TRUE(
                    decodeDibPixels(reinterpret_cast<const unsigned char*>(found->second.data()),
                                    found->second.size(), decoded))
                    << dll << " bitmap " << id;
                // The sizes are compared as well as the pixels, because a plain run of pixels can
                // be equal for pictures of different shape, such as 4 x 2 and 2 x 4.
                EXPECT_TRUE(decoded.width() == image.width && decoded.height() == image.height &&
                            decoded.pixels() == pixelsOf(image).pixels())
                    << dll << " bitmap " << id << " differs from " << artwork;
            }
        }
}

// An info header and rows for a width x height picture of bits a pixel.
std::string dib(int32_t width, int32_t height, int bits, uint32_t compression = 0,
                const std::string& masks = "") {
    std::string bytes;
    // Appends the low count bytes of value, lowest first, as the format stores its numbers. A
    // negative height comes in as its unsigned two's complement, -3 as 0xfffffffd.
    auto put = [&](uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    put(40, 4), put(static_cast<uint32_t>(width), 4), put(static_cast<uint32_t>(height), 4);
    put(1, 2), put(static_cast<uint32_t>(bits), 2), put(compression, 4);
    // The fields so far take 20 bytes; five zero fields of four bytes fill the header to the 40 it
    // declares.
    for (int i = 0; i < 5; ++i) put(0, 4);
    bytes += masks;
    // A negative height marks a picture stored from the top row down; its size is the number of
    // rows.
    const int rows = height < 0 ? -height : height;
    // Rows are rounded up to whole groups of four bytes: 5 pixels of 24 bits take 15 bytes and get
    // a stride of 16.
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    // Pixel (x, y) of the picture as stored: blue x, green y, red 7; row padding 0xee.
    for (int stored = 0; stored < rows; ++stored) {
        // Bottom-up pictures store the last row first, so with three rows the first stored one is
        // y = 2.
        const int y = height < 0 ? stored : rows - 1 - stored;
        std::string row;
        for (int x = 0; x < width; ++x) {
            row += static_cast<char>(x);
            row += static_cast<char>(y);
            row += '\7';
            if (bits == 32) row += '\0';
        }
        // Pads a short row with bytes that would show up as wrong pixels if a decoder ignored the
        // stride. For 8 bits the row built above is longer than the stride and is cut instead.
        row.resize(stride, '\xee');
        bytes += row;
    }
    return bytes;
}

struct DibCase {
    const char* name;
    std::string bytes;
    bool decodes;
};

TEST(WindowsBitmapResources, DecodingTakesUncompressedTrueColourAndRefusesTheRest) {
    // The length is given because the masks contain zero bytes, at which a string made from the
    // bare literal would end.
    const std::string standardMasks("\0\0\xff\0\0\xff\0\0\xff\0\0\0", 12);
    const std::string swappedMasks("\xff\0\0\0\0\xff\0\0\0\0\xff\0", 12);
    // The cut cases follow from the layout: 40 + 16 * 2 bytes keep the header and two of three
    // rows, 30 bytes end inside the header, and 100 bytes are far fewer than the 210000 that a row
    // of 70000 pixels needs.
    const DibCase cases[] = {
        {"24 bit bottom-up, padded rows", dib(5, 3, 24), true},
        {"24 bit top-down", dib(5, -3, 24), true},
        {"32 bit bottom-up", dib(4, 2, 32), true},
        {"32 bit with the usual masks", dib(4, 2, 32, 3, standardMasks), true},
        {"32 bit with other masks", dib(4, 2, 32, 3, swappedMasks), false},
        {"8 bit with a palette", dib(4, 2, 8), false},
        {"run-length compressed", dib(4, 2, 24, 1), false},
        {"rows missing", dib(5, 3, 24).substr(0, 40 + 16 * 2), false},
        {"header cut short", dib(5, 3, 24).substr(0, 30), false},
        {"no width", dib(0, 3, 24), false},
        {"absurd size", dib(70000, 1, 24).substr(0, 100), false},
    };
    for (const DibCase& c : cases) {
        // Starts from one pixel of a known colour, so that a refusal can be shown to leave the
        // caller's surface untouched.
        PixelSurface pixels(1, 1, 0x123456);
        const bool decoded = decodeDibPixels(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                             c.bytes.size(), pixels);
        EXPECT_EQ(decoded, c.decodes) << c.name;
        if (!decoded) {
            EXPECT_EQ(pixels.width(), 1) << c.name << ": pixels left alone";
            EXPECT_EQ(pixels.pixel(0, 0), 0x123456u) << c.name;
            continue;
        }
        const long width = pixels.width(), height = pixels.height();
        // The colour tells the position, pixel (4, 2) being 0x070204, so swapped channels, a
        // flipped picture or a wrong stride all show. The same expectation holds for both row
        // orders.
        for (long y = 0; y < height; ++y)
            for (long x = 0; x < width; ++x)
                ASSERT_EQ(pixels.pixel(x, y), 0x070000u | uint32_t(y) << 8 | uint32_t(x))
                    << c.name << " at " << x << "," << y;
    }
}

}  // namespace
