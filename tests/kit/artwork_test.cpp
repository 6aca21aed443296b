// The committed artwork: every bitmap the editors load, at its size, is what the
// generator draws, and the meter images show no lit bar at the centre value.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "tools/png/png_image.h"

namespace {

struct ExpectedBitmap {
    const char* library;
    long id;
    int width, height;
};

const ExpectedBitmap expectedBitmaps[] = {
    {"Kiv_Lumaphase", 128, 302, 214}, {"Kiv_Lumaphase", 129, 176, 159},
    {"Kiv_Lumaphase", 130, 21, 20},   {"Kiv_Lumaphase", 131, 31, 20},
    {"Kiv_Lumaphase", 132, 31, 20},   {"Kiv_Lumaphase", 133, 34, 20},
    {"Kiv_Lumaphase", 134, 5, 114},   {"Kiv_Lumaphase", 135, 5, 114},
    {"Kiv_Lumaphase", 136, 5, 114},   {"Kiv_Lumaphase", 137, 5, 114},
    {"Kiv_Lumaphase", 138, 5, 114},   {"Kiv_Lumaphase", 139, 5, 114},
    {"Kiv_Lumaphase", 140, 220, 100},

    {"Kiv_Spatiora", 128, 302, 214},  {"Kiv_Spatiora", 134, 22, 25},
    {"Kiv_Spatiora", 135, 182, 15},   {"Kiv_Spatiora", 136, 182, 15},
    {"Kiv_Spatiora", 137, 45, 28},    {"Kiv_Spatiora", 138, 45, 28},
    {"Kiv_Spatiora", 139, 45, 42},    {"Kiv_Spatiora", 140, 220, 100},

    {"Kiv_Balvetta", 128, 302, 311},  {"Kiv_Balvetta", 134, 22, 25},
    {"Kiv_Balvetta", 135, 182, 15},   {"Kiv_Balvetta", 136, 182, 15},
    {"Kiv_Balvetta", 137, 45, 28},    {"Kiv_Balvetta", 138, 45, 28},
    {"Kiv_Balvetta", 139, 25, 28},    {"Kiv_Balvetta", 140, 25, 28},
    {"Kiv_Balvetta", 141, 220, 100},

    {"Kiv_Dualmira", 128, 302, 214},  {"Kiv_Dualmira", 134, 22, 25},
    {"Kiv_Dualmira", 135, 182, 15},   {"Kiv_Dualmira", 136, 182, 15},
    {"Kiv_Dualmira", 137, 45, 28},    {"Kiv_Dualmira", 138, 45, 28},
    {"Kiv_Dualmira", 139, 220, 100},
};

std::string committed(const std::string& library, long id) {
    return std::string(KIV_SOURCE_DIR) + "/artwork/" + library + "/" + std::to_string(id) + ".png";
}

RgbImage read(const std::string& path) {
    RgbImage image;
    std::string error;
    EXPECT_TRUE(readPng(path, image, error)) << error;
    return image;
}

TEST(Artwork, EveryBitmapTheEditorsLoadIsThereAtItsSize) {
    for (const ExpectedBitmap& bitmap : expectedBitmaps) {
        const RgbImage image = read(committed(bitmap.library, bitmap.id));
        EXPECT_EQ(image.width, bitmap.width) << bitmap.library << " " << bitmap.id;
        EXPECT_EQ(image.height, bitmap.height) << bitmap.library << " " << bitmap.id;
    }
}

TEST(Artwork, TheCommittedPicturesAreWhatTheGeneratorDraws) {
    char folder[] = "/tmp/kiv-artwork-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string command = std::string(KIV_MAKE_ARTWORK) + " " + folder;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const ExpectedBitmap& bitmap : expectedBitmaps) {
        const std::string drawn =
            std::string(folder) + "/" + bitmap.library + "/" + std::to_string(bitmap.id) + ".png";
        EXPECT_TRUE(read(drawn) == read(committed(bitmap.library, bitmap.id)))
            << drawn << " differs from the committed picture: run scripts/generate-artwork";
    }
    std::system((std::string("rm -rf ") + folder).c_str());
}

// At the value 0.5 a centre-zero meter shows the on image up to the middle and the off
// image from there: together they must be the unlit track of the background.
TEST(Artwork, CentreZeroMetersShowNoBarAtTheCentre) {
    const struct {
        const char* library;
        int left, top;
    } meters[] = {{"Kiv_Spatiora", 60, 25},
                  {"Kiv_Balvetta", 60, 25},
                  {"Kiv_Balvetta", 60, 121},
                  {"Kiv_Dualmira", 60, 25}};
    for (const auto& meter : meters) {
        const RgbImage background = read(committed(meter.library, 128));
        const RgbImage on = read(committed(meter.library, 135));
        const RgbImage off = read(committed(meter.library, 136));
        int differences = 0, litOn = 0, litOff = 0;
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 182; ++x) {
                const uint8_t* shown = x < 91 ? on.at(x, y) : off.at(x, y);
                const uint8_t* track = background.at(meter.left + x, meter.top + y);
                if (!std::equal(shown, shown + 3, track)) ++differences;
                if (!std::equal(on.at(x, y), on.at(x, y) + 3, track)) ++litOn;
                if (!std::equal(off.at(x, y), off.at(x, y) + 3, track)) ++litOff;
            }
        }
        EXPECT_EQ(differences, 0) << meter.library;
        EXPECT_GT(litOn, 91 * 10) << meter.library << ": the on image lights its right half";
        EXPECT_GT(litOff, 91 * 10) << meter.library << ": the off image lights its left half";
    }
}

}  // namespace
