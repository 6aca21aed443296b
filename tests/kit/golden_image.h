// Pictures compared pixel for pixel with committed golden PNGs. On a mismatch the actual
// picture and a difference picture are written next to the test's build folder; with
// KIV_UPDATE_GOLDENS=1 in the environment the golden is written instead
// (scripts/regenerate-goldens).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tools/png/png_image.h"

testing::AssertionResult matchesGolden(const RgbImage& image, const std::string& goldenPath);
