// Golden comparisons: equal pictures pass; a differing one fails and leaves the actual
// picture and a difference picture behind.
#include "tests/kit/golden_image.h"

#include <stdlib.h>
#include <unistd.h>

namespace {

RgbImage filled(int width, int height, uint8_t red) {
    RgbImage image(width, height);
    for (int i = 0; i < width * height; ++i) image.rgb[i * 3] = red;
    return image;
}

// Needs KIV_UPDATE_GOLDENS not to be 1: in update mode the changed picture would overwrite the
// golden and pass.
TEST(GoldenImage, ADifferenceFailsAndIsWrittenOut) {
    char folder[] = "/tmp/kiv-golden-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string golden = std::string(folder) + "/kit_golden_check.png";
    std::string error;
    ASSERT_TRUE(writePng(golden, filled(3, 2, 200), error)) << error;

    EXPECT_TRUE(matchesGolden(filled(3, 2, 200), golden));
    RgbImage changed = filled(3, 2, 200);
    // Changes a single channel of the last pixel, so exactly one pixel may be counted and marked.
    changed.at(2, 1)[1] = 9;
    const testing::AssertionResult result = matchesGolden(changed, golden);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("1 pixels differ"), std::string::npos)
        << result.message();

    // Both files carry the golden's base name, kit_golden_check, with .actual.png or .diff.png
    // after it.
    RgbImage actual, diff;
    ASSERT_TRUE(
        readPng(std::string(KIV_GOLDEN_FAILURES) + "/kit_golden_check.actual.png", actual, error))
        << error;
    EXPECT_TRUE(actual == changed);
    ASSERT_TRUE(
        readPng(std::string(KIV_GOLDEN_FAILURES) + "/kit_golden_check.diff.png", diff, error))
        << error;
    int marked = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            if (diff.at(x, y)[0] == 255 && diff.at(x, y)[1] == 0) ++marked;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(diff.at(2, 1)[0], 255);

    // A golden that cannot be read is a failure, not a reason to create it.
    EXPECT_FALSE(matchesGolden(changed, std::string(folder) + "/missing.png"));
    unlink(golden.c_str());
    rmdir(folder);
}

}  // namespace
