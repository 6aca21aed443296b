/*
 * Decides whether a picture equals its golden and, if not, leaves evidence for a person to look
 * at. Update mode, an unreadable golden and equal pictures each return early, so the two helpers
 * run only for a real mismatch. They name the output files after the golden and paint the
 * difference picture, counting the pixels that go into the message.
 */
#include "tests/kit/golden_image.h"

#include <sys/stat.h>

#include <cstdlib>

namespace {

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.substr(0, name.rfind(".png"));
}

// Differences in red on a faded copy of the golden.
RgbImage differenceOf(const RgbImage& actual, const RgbImage& golden, int& count) {
    RgbImage diff(actual.width, actual.height);
    count = 0;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const uint8_t* a = actual.at(x, y);
            uint8_t* d = diff.at(x, y);
            // Pixels beyond the golden's edge count as different. Golden pixels beyond the actual
            // picture are not counted, which is why the message gives both sizes.
            const bool inside = x < golden.width && y < golden.height;
            const uint8_t* g = inside ? golden.at(x, y) : a;
            if (!inside || !std::equal(a, a + 3, g)) {
                ++count;
                d[0] = 255, d[1] = 0, d[2] = 0;
            } else {
                // The sum is at most 765, and 765 / 6 is 127, so the grey stays within 128 to 255
                // and cannot be mistaken for the red mark.
                d[0] = d[1] = d[2] = static_cast<uint8_t>(128 + (g[0] + g[1] + g[2]) / 6);
            }
        }
    }
    return diff;
}

}  // namespace

testing::AssertionResult matchesGolden(const RgbImage& image, const std::string& goldenPath) {
    std::string error;
    const char* update = std::getenv("KIV_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        if (!writePng(goldenPath, image, error)) return testing::AssertionFailure() << error;
        return testing::AssertionSuccess() << "golden written";
    }
    RgbImage golden;
    if (!readPng(goldenPath, golden, error))
        return testing::AssertionFailure() << error << " (scripts/regenerate-goldens makes it)";
    if (golden == image) return testing::AssertionSuccess();

    const std::string folder = std::string(KIV_GOLDEN_FAILURES);
    mkdir(folder.c_str(), 0755);
    const std::string actualPath = folder + "/" + baseName(goldenPath) + ".actual.png";
    const std::string diffPath = folder + "/" + baseName(goldenPath) + ".diff.png";
    int differing = 0;
    writePng(actualPath, image, error);
    // A statement of its own before the message, because differenceOf fills in differing.
    writePng(diffPath, differenceOf(image, golden, differing), error);
    return testing::AssertionFailure()
           << goldenPath << ": " << differing << " pixels differ (" << image.width << " x "
           << image.height << " against " << golden.width << " x " << golden.height << "); see "
           << actualPath << " and " << diffPath;
}
