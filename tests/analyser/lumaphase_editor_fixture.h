// The analyser's editor opened in process on the headless window, with its views found
// by their row in its layout, and signals played through the effect one block at a time
// with an editor idle after each, as a host does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analyser/lumaphase_bitmaps.h"
#include "analyser/lumaphase_editor.h"
#include "analyser/lumaphase_layout.h"
#include "analyser/lumaphase_plugin.h"
#include "tests/support/plugin_editor.h"

// Where the goniometer's picture lies in the editor.
constexpr long kPictureLeft = 63, kPictureTop = 16;
// The meters' bars in the editor: 114 rows from y 29.
constexpr long kBarTop = 29, kBarRows = 114;
constexpr long kMeter1Column = 17, kMeter2Column = 45;  // the middle column of each bar
constexpr long kBlockFrames = 512;

// One stereo frame of a test signal at frame index i.
using StereoSignal = std::function<void(long i, float& left, float& right)>;

inline StereoSignal sine(float leftAmplitude, float rightAmplitude, double period) {
    return [=](long i, float& left, float& right) {
        const double w = 2.0 * M_PI * static_cast<double>(i) / period;
        left = static_cast<float>(leftAmplitude * std::sin(w));
        right = static_cast<float>(rightAmplitude * std::sin(w));
    };
}

// Left and right at slightly different pitches: a figure that turns from block to block.
inline StereoSignal twoTones(float amplitude, double leftPeriod, double rightPeriod) {
    return [=](long i, float& left, float& right) {
        const double t = 2.0 * M_PI * static_cast<double>(i);
        left = static_cast<float>(amplitude * std::sin(t / leftPeriod));
        right = static_cast<float>(amplitude * std::sin(t / rightPeriod));
    };
}

class LumaphaseEditorTest : public testing::Test, public PluginEditor {
  protected:
    // 2048 frames of output latency at 512 frames a block: the displays lag 4 blocks.
    LumaphaseEditorTest()
        : PluginEditor(lumaphasePlugin, InProcessHostAnswers{2400, kBlockFrames, 2048}) {}

    LumaphaseEffect& effect() { return static_cast<LumaphaseEffect&>(host.effect()); }
    LumaphaseEditor& editor() { return static_cast<LumaphaseEditor&>(*effect().getEditor()); }

    GoniometerView& screen() { return *view<GoniometerView>(kLumaphaseScreenRow); }
    PeakBarMeter& meter(int number) {
        return *view<PeakBarMeter>(number == 1 ? kLumaphaseMeter1Row : kLumaphaseMeter2Row);
    }
    CColor fontColourOf(int row) { return view<CParamDisplay>(row)->getFontColor(); }

    // Runs blocks of the signal through the effect, idling the editor (if open) after
    // each block.
    void play(int blocks, const StereoSignal& signal) {
        std::vector<float> left(kBlockFrames), right(kBlockFrames);
        for (int b = 0; b < blocks; ++b) {
            for (long i = 0; i < kBlockFrames; ++i) signal(frame + i, left[i], right[i]);
            frame += kBlockFrames;
            host.process(left, right, kBlockFrames);
            if (session) idle();
        }
    }

    // What the window shows at a point of the editor, or of the goniometer's picture.
    uint32_t pixel(long x, long y) { return session->window().screen().pixel(x, y); }
    uint32_t picturePixel(long x, long y) { return pixel(kPictureLeft + x, kPictureTop + y); }
    RgbImage picture() { return session->screen(); }
    // The rows of a bar's middle column that show its lit bitmap.
    int litRows(long column, long litId);
};

inline uint32_t rgb(int red, int green, int blue) {
    return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) |
           static_cast<uint32_t>(blue);
}

inline int LumaphaseEditorTest::litRows(long column, long litId) {
    const LibraryBitmap lit(litId);
    int rows = 0;
    for (long y = 0; y < kBarRows; ++y)
        if (pixel(column, kBarTop + y) == lit.pixel(2, y)) ++rows;
    return rows;
}
