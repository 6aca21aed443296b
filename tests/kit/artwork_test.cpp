// The committed artwork: every bitmap the editors load, at its size, is what the
// generator draws, and the meter images show no lit bar at the centre value.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "tools/png/png_image.h"

namespace {

struct ExpectedBitmap {
    const char* folder;  // the plug-in's folder, whose artwork/ holds its bitmaps
    long id;
    int width, height;
};

// A bitmap is known by folder and id together: 134 is 5 x 114 in the analyser but 22 x 25 in the
// other three. Both the size test and the generator test walk this table, so a bitmap not listed
// here is checked by neither.
const ExpectedBitmap expectedBitmaps[] = {
    {"analyser", 128, 302, 214},   {"analyser", 129, 176, 159}, {"analyser", 130, 21, 20},
    {"analyser", 131, 31, 20},     {"analyser", 132, 31, 20},   {"analyser", 133, 34, 20},
    {"analyser", 134, 5, 114},     {"analyser", 135, 5, 114},   {"analyser", 136, 5, 114},
    {"analyser", 137, 5, 114},     {"analyser", 138, 5, 114},   {"analyser", 139, 5, 114},
    {"analyser", 140, 220, 100},

    {"enhancer", 128, 302, 214},   {"enhancer", 134, 22, 25},   {"enhancer", 135, 182, 15},
    {"enhancer", 136, 182, 15},    {"enhancer", 137, 45, 28},   {"enhancer", 138, 45, 28},
    {"enhancer", 139, 45, 42},     {"enhancer", 140, 220, 100},

    {"controller", 128, 302, 311}, {"controller", 134, 22, 25}, {"controller", 135, 182, 15},
    {"controller", 136, 182, 15},  {"controller", 137, 45, 28}, {"controller", 138, 45, 28},
    {"controller", 139, 25, 28},   {"controller", 140, 25, 28}, {"controller", 141, 220, 100},

    {"msstereo", 128, 302, 214},   {"msstereo", 134, 22, 25},   {"msstereo", 135, 182, 15},
    {"msstereo", 136, 182, 15},    {"msstereo", 137, 45, 28},   {"msstereo", 138, 45, 28},
    {"msstereo", 139, 220, 100},
};

std::string committed(const std::string& folder, long id) {
    return std::string(KIV_SOURCE_DIR) + "/" + folder + "/artwork/" + std::to_string(id) + ".png";
}

// A failed read is reported without ending the test, so the loops go on and name every bitmap that
// cannot be read.
RgbImage read(const std::string& path) {
    RgbImage image;
    std::string error;
    EXPECT_TRUE(readPng(path, image, error)) << error;
    return image;
}

TEST(Artwork, EveryBitmapTheEditorsLoadIsThereAtItsSize) {
    for (const ExpectedBitmap& bitmap : expectedBitmaps) {
        const RgbImage image = read(committed(bitmap.folder, bitmap.id));
        EXPECT_EQ(image.width, bitmap.width) << bitmap.folder << " " << bitmap.id;
        EXPECT_EQ(image.height, bitmap.height) << bitmap.folder << " " << bitmap.id;
    }
}

TEST(Artwork, TheCommittedPicturesAreWhatTheGeneratorDraws) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/kiv-artwork-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string command = std::string(KIV_MAKE_ARTWORK) + " " + folder;
    // Stops here on failure, since without the generator's output each comparison below would only
    // fail again.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const ExpectedBitmap& bitmap : expectedBitmaps) {
        // The generator has to lay out its output under the given folder just as the source tree
        // does, for example enhancer/artwork/135.png.
        const std::string drawn = std::string(folder) + "/" + bitmap.folder + "/artwork/" +
                                  std::to_string(bitmap.id) + ".png";
        // Compares the pictures as readPng returns them rather than the bytes of the files.
        EXPECT_TRUE(read(drawn) == read(committed(bitmap.folder, bitmap.id)))
            << drawn << " differs from the committed picture: run scripts/generate-artwork";
    }
    std::system((std::string("rm -rf ") + folder).c_str());
}

// At the value 0.5 a centre-zero meter shows the on image up to the middle and the off
// image from there: together they must be the unlit track of the background.
TEST(Artwork, CentreZeroMetersShowNoBarAtTheCentre) {
    // Where the meter's top left corner lies in the plug-in's background, bitmap 128. The
    // controller has two meters that share one pair of images.
    const struct {
        const char* folder;
        int left, top;
    } meters[] = {{"enhancer", 60, 25},
                  {"controller", 60, 25},
                  {"controller", 60, 121},
                  {"msstereo", 60, 25}};
    for (const auto& meter : meters) {
        const RgbImage background = read(committed(meter.folder, 128));
        const RgbImage on = read(committed(meter.folder, 135));
        const RgbImage off = read(committed(meter.folder, 136));
        int differences = 0, litOn = 0, litOff = 0;
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 182; ++x) {
                // 91 is half the width of 182, the place where the on image gives way to the off
                // image at the value 0.5.
                const uint8_t* shown = x < 91 ? on.at(x, y) : off.at(x, y);
                const uint8_t* track = background.at(meter.left + x, meter.top + y);
                if (!std::equal(shown, shown + 3, track)) ++differences;
                if (!std::equal(on.at(x, y), on.at(x, y) + 3, track)) ++litOn;
                if (!std::equal(off.at(x, y), off.at(x, y) + 3, track)) ++litOff;
            }
        }
        EXPECT_EQ(differences, 0) << meter.folder;
        // Guards against images that pass merely by being unlit everywhere. More than 910 of a
        // half's 91 x 15 = 1365 pixels must differ from the track. Since differences is 0, the
        // left half of the on image equals the track, so all its lit pixels lie in the right half;
        // the off image mirrors this.
        EXPECT_GT(litOn, 91 * 10) << meter.folder << ": the on image lights its right half";
        EXPECT_GT(litOff, 91 * 10) << meter.folder << ": the off image lights its left half";
    }
}

}  // namespace
