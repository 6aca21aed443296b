// The enhancer's editor as a person and a host use it, beyond what every plug-in's editor
// does (tests/plugins): its captions and display texts, the three-state mode switch with
// the caption and display that follow it, and what its meter shows of anti-phase audio.
#include <algorithm>
#include <cmath>

#include "tests/enhancer/spatiora_editor_fixture.h"
#include "tests/support/test_host.h"
#include "tests/support/test_signals.h"

namespace {

// Whether the screen shows, in rect, the part of a bitmap of the library's artwork that
// starts at from.
bool showsBitmap(const RgbImage& screen, const CRect& rect, long id, const CPoint& from) {
    RgbImage bitmap;
    std::string error;
    const std::string path =
        std::string(KIV_SOURCE_DIR) + "/enhancer/artwork/" + std::to_string(id) + ".png";
    // A picture that can't be read counts as not shown, so the caller's expectation fails instead
    // of comparing against nothing.
    if (!readPng(path, bitmap, error)) return false;
    // The right and bottom edges are exclusive. Each pixel is compared over its three colour
    // bytes, with the position in rect shifted by from to find its partner in the bitmap.
    for (long y = rect.top; y < rect.bottom; ++y)
        for (long x = rect.left; x < rect.right; ++x)
            if (!std::equal(screen.at(x, y), screen.at(x, y) + 3,
                            bitmap.at(x - rect.left + from.h, y - rect.top + from.v)))
                return false;
    return true;
}

TEST_F(SpatioraEditorTest, ShowsTheFactoryProgramAndItsCaptions) {
    open();
    // The display texts follow from the factory values checked below: 980 x 0.25 x 0.25 + 20 =
    // 81.25 is shown as 81Hz, and emphasis 0 in mode 0 is shown as the side gain 1 + 3 x 0, which
    // is 100%.
    const std::pair<int, const char*> texts[] = {
        {kSpatioraSCaptionRow, "S"},           {kSpatioraMCaptionRow, "M"},
        {kSpatioraDepthCaptionRow, "depth"},   {kSpatioraFreqCaptionRow, "freq"},
        {kSpatioraEmphasisLabelRow, "width"},  {kSpatioraWidthDisplayRow, "50%"},
        {kSpatioraBaseFreqDisplayRow, "81Hz"}, {kSpatioraEmphasisDisplayRow, "100%"},
    };
    for (const auto& t : texts) EXPECT_EQ(textOf(t.first), t.second) << t.first;
    EXPECT_EQ(valueOf(kSpatioraWidthSliderRow), 0.5f);
    EXPECT_EQ(valueOf(kSpatioraBaseFreqSliderRow), 0.25f);
    EXPECT_EQ(valueOf(kSpatioraEmphasisSliderRow), 0.0f);
    EXPECT_EQ(valueOf(kSpatioraProcessButtonRow), 1.0f);
    EXPECT_EQ(valueOf(kSpatioraPhaseButtonRow), 0.0f);
    EXPECT_EQ(valueOf(kSpatioraModeSwitchRow), 0.0f);
    EXPECT_EQ(valueOf(kSpatioraMeterRow), 0.5f);
}

TEST_F(SpatioraEditorTest, ThreeClicksOnModeGoRoundAndTheThirdCaptionFollows) {
    // A value other than 0 is needed to tell the two displays apart in every mode: 0.25 reads 175%
    // as a side gain and 25% as a plain emphasis.
    host.effect().setParameter(kEmphasis, 0.25f);
    open();
    EXPECT_EQ(view<CycleSwitch>(kSpatioraModeSwitchRow)->getStateCount(), 3);
    const CPoint mode = centreOf(kSpatioraModeSwitchRow);
    const CRect seat = view<CView>(kSpatioraModeSwitchRow)->getViewSize();
    EXPECT_TRUE(showsBitmap(session->screen(), seat, 139, CPoint(0, 0))) << "MODE 1";
    EXPECT_EQ(textOf(kSpatioraEmphasisDisplayRow), "175%") << "the side gain 1 + 3 x 0.25";
    struct Step {
        float mode;
        const char* caption;
        const char* emphasis;
    };
    // Each click adds one to the mode, modulo 3, so from mode 0 the switch passes 1 and 2 and
    // returns to 0, where the first caption and the side gain must come back.
    const Step steps[] = {{1.0f, "emph", "25%"}, {2.0f, "emph", "25%"}, {0.0f, "width", "175%"}};
    for (const Step& step : steps) {
        click(mode);
        session->idle();
        EXPECT_EQ(valueOf(kSpatioraModeSwitchRow), step.mode);
        EXPECT_EQ(effect().getParameter(kMode), step.mode);
        EXPECT_EQ(textOf(kSpatioraEmphasisLabelRow), step.caption);
        EXPECT_EQ(textOf(kSpatioraEmphasisDisplayRow), step.emphasis);
        // The states lie below one another in the bitmap, 14 pixels apart: mode 1 starts at row 14
        // and mode 2 at row 28.
        EXPECT_TRUE(
            showsBitmap(session->screen(), seat, 139, CPoint(0, 14 * static_cast<long>(step.mode))))
            << "MODE " << step.mode + 1;
    }
    // One automation event per click, carrying the mode itself (0, 1 or 2) and not a value scaled
    // to the range 0 to 1.
    const std::vector<Automation>& sent = host.automation();
    ASSERT_EQ(sent.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].index, kMode);
        EXPECT_EQ(sent[i].value, steps[i].mode);
    }
    // The count must stay at 3 as well, since a right click that sent the unchanged mode would not
    // show in the parameter.
    click(mode, kRButton);
    EXPECT_EQ(effect().getParameter(kMode), 0.0f) << "only the left button switches";
    EXPECT_EQ(host.automation().size(), 3u);
}

TEST_F(SpatioraEditorTest, ModesFromTheHostBeyondTheSwitchShowTheLoopThatRuns) {
    open();
    const CRect seat = view<CView>(kSpatioraModeSwitchRow)->getViewSize();
    // The parameter takes the value as it is, and only the picture and the caption are limited to
    // the last state, at row 28 of the bitmap.
    host.effect().setParameter(kMode, 5.0f);  // runs mode 2
    session->idle();
    EXPECT_TRUE(showsBitmap(session->screen(), seat, 139, CPoint(0, 28))) << "MODE 3";
    EXPECT_EQ(textOf(kSpatioraEmphasisLabelRow), "emph");
    host.effect().setParameter(kMode, -1.0f);  // runs mode 0
    session->idle();
    EXPECT_TRUE(showsBitmap(session->screen(), seat, 139, CPoint(0, 0))) << "MODE 1";
    EXPECT_EQ(textOf(kSpatioraEmphasisLabelRow), "width");
    EXPECT_EQ(textOf(kSpatioraEmphasisDisplayRow), "100%");
    // The click steps from the stored -1 and not from the state on display. Stepping from the
    // displayed 0 would give 1 here, so this result tells the two apart.
    click(centreOf(kSpatioraModeSwitchRow));
    EXPECT_EQ(effect().getParameter(kMode), 0.0f) << "(-1 + 1) modulo 3";
    click(centreOf(kSpatioraModeSwitchRow));
    EXPECT_EQ(effect().getParameter(kMode), 1.0f);
}

TEST_F(SpatioraEditorTest, TheFrequencySliderInTheMiddleShows265Hz) {
    // From the left end, 79 of the 158 pixels of travel to the right.
    host.effect().setParameter(kBaseFreq, 1.0f);
    open();
    // 980 x 1 + 20 = 1000 Hz, which is written in kilohertz.
    EXPECT_EQ(textOf(kSpatioraBaseFreqDisplayRow), "1.0kHz");
    auto* slider = view<CHorizontalSlider>(kSpatioraBaseFreqSliderRow);
    const CRect middle = slider->handleRect(0.5f);
    // The handle's left edge starts at 60 and travels 158 pixels, so half the way puts it at 139.
    EXPECT_EQ(middle.left, 60 + 79);
    dragSlider(kSpatioraBaseFreqSliderRow, (middle.left + middle.right) / 2);
    // Exact equality holds because 79 / 158 is exactly one half; the display then shows 980 x 0.25
    // + 20 = 265.
    EXPECT_EQ(effect().getParameter(kBaseFreq), 0.5f);
    EXPECT_EQ(textOf(kSpatioraBaseFreqDisplayRow), "265Hz");
}

TEST_F(SpatioraEditorTest, SetProgramFromTheHostUpdatesEveryView) {
    open();
    host.dispatch(effSetProgram, 0, 8);  // "room space 1"
    // There is no idle call in this test, so the views must hold the new values and texts by the
    // time the dispatch returns.
    EXPECT_EQ(valueOf(kSpatioraWidthSliderRow), 1.0f);
    EXPECT_EQ(valueOf(kSpatioraBaseFreqSliderRow), 0.25f);
    EXPECT_EQ(valueOf(kSpatioraEmphasisSliderRow), 0.5f);
    EXPECT_EQ(valueOf(kSpatioraProcessButtonRow), 1.0f);
    EXPECT_EQ(valueOf(kSpatioraPhaseButtonRow), 0.0f);
    EXPECT_EQ(valueOf(kSpatioraModeSwitchRow), 2.0f);
    EXPECT_EQ(textOf(kSpatioraWidthDisplayRow), "100%");
    EXPECT_EQ(textOf(kSpatioraBaseFreqDisplayRow), "81Hz");
    EXPECT_EQ(textOf(kSpatioraEmphasisDisplayRow), "50%");
    EXPECT_EQ(textOf(kSpatioraEmphasisLabelRow), "emph");
    host.dispatch(effSetProgram, 0, 3);  // "enhanced mix 4": mode 0, emphasis 0.25
    EXPECT_EQ(valueOf(kSpatioraModeSwitchRow), 0.0f);
    EXPECT_EQ(textOf(kSpatioraWidthDisplayRow), "0%");
    EXPECT_EQ(textOf(kSpatioraBaseFreqDisplayRow), "20Hz");
    EXPECT_EQ(textOf(kSpatioraEmphasisDisplayRow), "175%");
    EXPECT_EQ(textOf(kSpatioraEmphasisLabelRow), "width");
    // Programs 3 and 10 both have emphasis 0.25 but different modes, so the text has to change
    // from 175% to 25% although the parameter itself does not.
    host.dispatch(effSetProgram, 0, 10);  // "room space 3": the same emphasis in mode 2
    EXPECT_EQ(textOf(kSpatioraEmphasisDisplayRow), "25%");
    EXPECT_TRUE(host.automation().empty()) << "host changes are not sent back";
}

TEST_F(SpatioraEditorTest, ChangesWhileClosedShowAtTheNextOpen) {
    open();
    close();
    EXPECT_EQ(effect().editorOpen, 0);
    // No view exists to receive these changes, so the next open has to fetch every value, and the
    // mode for the caption, from the effect.
    host.effect().setParameter(kWidth, 0.35f);
    host.effect().setParameter(kEmphasis, 0.18f);
    host.effect().setParameter(kPhase, 1.0f);
    host.effect().setParameter(kMode, 1.0f);
    open();
    EXPECT_EQ(valueOf(kSpatioraWidthSliderRow), 0.35f);
    EXPECT_EQ(textOf(kSpatioraWidthDisplayRow), "34%") << "the float below 0.35 truncates";
    EXPECT_EQ(textOf(kSpatioraEmphasisLabelRow), "emph") << "mode 1 from the first picture on";
    EXPECT_EQ(textOf(kSpatioraEmphasisDisplayRow), "18%");
    EXPECT_EQ(valueOf(kSpatioraPhaseButtonRow), 1.0f);
    EXPECT_EQ(valueOf(kSpatioraModeSwitchRow), 1.0f);
}

// How far the meter moves with mono input is tested with every plug-in's meters.
TEST_F(SpatioraEditorTest, TheMeterShowsMonoAtOnceAndAntiPhaseAtTheSEnd) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    ASSERT_EQ(effect().latencyBlocks, 20) << "the host reports no latency";
    // A meter value reaches the display 20 blocks after it was measured, so block 21 is the first
    // to show that of block 1.
    play(21, tone, tone);
    EXPECT_EQ(valueOf(kSpatioraMeterRow), 1.0f) << "mono: the M end at the first block shown";
    // Anti-phase input, bypassed so that it reaches the output as it is: the S end.
    host.effect().setParameter(kProcess, 0.0f);
    // The sum level left by the mono blocks shrinks by a factor of 0.9 per block and must fall
    // below its threshold before side alone is shown. 200 blocks bring it down to less than a
    // billionth and also cover the 20 blocks of delay.
    play(200, tone, invertedTone);
    EXPECT_EQ(valueOf(kSpatioraMeterRow), 0.0f);
}

}  // namespace
