/*
 * Builds the test bitmaps in memory from small pixel functions and lists them in a resource
 * module. KitFrame selects that module for as long as its frame exists, so views on the frame can
 * load bitmaps by id.
 */
#include "tests/kit/kit_test_support.h"

namespace {

// Three bytes a pixel, row after row.
std::vector<unsigned char> filled(int width, int height, uint32_t (*pixel)(int x, int y)) {
    std::vector<unsigned char> rgb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixel(x, y);
            // Red comes first: 0xff00ff is stored as ff, 00, ff.
            rgb.push_back(static_cast<unsigned char>(p >> 16));
            rgb.push_back(static_cast<unsigned char>(p >> 8));
            rgb.push_back(static_cast<unsigned char>(p));
        }
    }
    return rgb;
}

// These vectors must stay above the table, which takes their data() pointers. Statics in one
// source file are initialised from top to bottom.
const std::vector<unsigned char> pattern =
    filled(4, 2, [](int x, int y) { return static_cast<uint32_t>(y << 4 | x); });
const std::vector<unsigned char> handle = filled(10, 6, [](int x, int y) {
    const bool corner = (x == 0 || x == 9) && (y == 0 || y == 5);
    return corner ? 0xff00ffu : kBlue;
});
const std::vector<unsigned char> button =
    filled(8, 8, [](int, int y) { return y < 4 ? kRed : kGreen; });
const std::vector<unsigned char> meterOn = filled(20, 3, [](int, int) { return kWhite; });
const std::vector<unsigned char> meterOff = filled(20, 3, [](int, int) { return kBlack; });
const std::vector<unsigned char> panel = filled(40, 20, [](int, int) { return kGrey; });
const std::vector<unsigned char> uprightOn = filled(3, 20, [](int, int) { return kWhite; });
const std::vector<unsigned char> uprightOff = filled(3, 20, [](int, int) { return kBlack; });

const BitmapResource bitmaps[] = {
    {kPatternBitmap, 4, 2, pattern.data()},      {kHandleBitmap, 10, 6, handle.data()},
    {kButtonBitmap, 8, 8, button.data()},        {kMeterOnBitmap, 20, 3, meterOn.data()},
    {kMeterOffBitmap, 20, 3, meterOff.data()},   {kPanelBitmap, 40, 20, panel.data()},
    {kUprightOnBitmap, 3, 20, uprightOn.data()}, {kUprightOffBitmap, 3, 20, uprightOff.data()},
};

}  // namespace

// The count must match the rows of the table above.
const ResourceModule kitTestBitmaps = {bitmaps, 8};

KitFrame::KitFrame() {
    setResourceModule(&kitTestBitmaps);
    framePointer = std::make_unique<CFrame>(CRect(0, 0, 100, 60), nullptr, nullptr);
}

KitFrame::~KitFrame() {
    // The frame goes first, while the module its views drew from is still selected.
    framePointer.reset();
    setResourceModule(nullptr);
}
