// The M-S plug-in's editor as a person and a host use it, beyond what every plug-in's editor
// does (tests/plugins): its captions and display texts, and what its meter shows.
#include <cmath>

#include "tests/msstereo/dualmira_editor_fixture.h"
#include "tests/support/test_host.h"
#include "tests/support/test_signals.h"

namespace {

// Nothing is set before opening, so the views must come from program 0, "mono". Its base frequency
// value 0.5 gives 0.5 * 0.5 * 980 + 20 = 265 Hz.
TEST_F(DualmiraEditorTest, ShowsTheFactoryProgramAndItsCaptions) {
    open();
    const std::pair<int, const char*> texts[] = {
        {kDualmiraSCaptionRow, "S"},
        {kDualmiraMCaptionRow, "M"},
        {kDualmiraDepthCaptionRow, "depth"},
        {kDualmiraFreqCaptionRow, "freq"},
        {kDualmiraEmphCaptionRow, "emph"},
        {kDualmiraWidthDisplayRow, "0%"},
        {kDualmiraBaseFreqDisplayRow, "265Hz"},
        {kDualmiraEmphasisDisplayRow, "0%"},
    };
    for (const auto& t : texts) EXPECT_EQ(textOf(t.first), t.second) << t.first;
    // The slider runs backwards: value 1 lies at the start of its travel and 0 at the end, so
    // width 0 puts the handle at the far right.
    EXPECT_EQ(view<CHorizontalSlider>(kDualmiraWidthSliderRow)
                  ->handleRect(valueOf(kDualmiraWidthSliderRow))
                  .left,
              218)
        << "\"mono\": the width handle at the right end";
    EXPECT_EQ(valueOf(kDualmiraProcessButtonRow), 1.0f);
    EXPECT_EQ(valueOf(kDualmiraPhaseButtonRow), 0.0f);
    EXPECT_EQ(valueOf(kDualmiraMeterRow), 0.5f);
}

TEST_F(DualmiraEditorTest, SetProgramFromTheHostUpdatesEveryView) {
    // Set before the editor opens, so the first checks cover what opening reads from the effect.
    // The second program change arrives while it is open and must reach the views without an idle
    // call.
    host.dispatch(effSetProgram, 0, 14);  // "guitar 3"
    open();
    EXPECT_EQ(valueOf(kDualmiraWidthSliderRow), 1.0f);
    EXPECT_EQ(textOf(kDualmiraWidthDisplayRow), "100%");
    EXPECT_EQ(textOf(kDualmiraBaseFreqDisplayRow), "209Hz");
    EXPECT_EQ(textOf(kDualmiraEmphasisDisplayRow), "50%");
    // "guitar 3" already has phase 0; without this line the final phase check would pass even if
    // the program change left that button alone.
    host.effect().setParameter(kPhase, 1.0f);
    host.dispatch(effSetProgram, 0, 0);  // "mono"
    EXPECT_EQ(valueOf(kDualmiraWidthSliderRow), 0.0f);
    EXPECT_EQ(view<CHorizontalSlider>(kDualmiraWidthSliderRow)->handleRect(0.0f).left, 218);
    EXPECT_EQ(textOf(kDualmiraWidthDisplayRow), "0%");
    EXPECT_EQ(valueOf(kDualmiraBaseFreqSliderRow), 0.5f);
    EXPECT_EQ(textOf(kDualmiraBaseFreqDisplayRow), "265Hz");
    EXPECT_EQ(valueOf(kDualmiraEmphasisSliderRow), 0.0f);
    EXPECT_EQ(textOf(kDualmiraEmphasisDisplayRow), "0%");
    EXPECT_EQ(valueOf(kDualmiraProcessButtonRow), 1.0f);
    EXPECT_EQ(valueOf(kDualmiraPhaseButtonRow), 0.0f);
    EXPECT_TRUE(host.automation().empty()) << "host changes are not sent back";
}

TEST_F(DualmiraEditorTest, ChangesWhileClosedShowAtTheNextOpen) {
    open();
    close();
    EXPECT_EQ(effect().editorOpen, 0);
    host.effect().setParameter(kWidth, 0.65f);
    host.effect().setParameter(kBaseFreq, 0.0f);
    host.effect().setParameter(kEmphasis, 0.37f);
    host.effect().setParameter(kProcess, 0.0f);
    open();
    EXPECT_EQ(valueOf(kDualmiraWidthSliderRow), 0.65f);
    EXPECT_EQ(textOf(kDualmiraWidthDisplayRow), "64%") << "the float below 0.65 truncates";
    EXPECT_EQ(textOf(kDualmiraBaseFreqDisplayRow), "20Hz");
    EXPECT_EQ(textOf(kDualmiraEmphasisDisplayRow), "37%");
    EXPECT_EQ(valueOf(kDualmiraProcessButtonRow), 0.0f);
}

// How far the meter moves with mono input is tested with every plug-in's meters.
TEST_F(DualmiraEditorTest, TheMeterShowsMonoAtOnceAndSilenceAtTheCentre) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    ASSERT_EQ(effect().latencyBlocks, 20) << "the host reports no latency";
    // With 20 blocks of latency the first 20 blocks still hand over the silence from before; block
    // 21 brings the measurement of the first tone block.
    play(21, tone, tone);
    EXPECT_EQ(valueOf(kDualmiraMeterRow), 1.0f) << "\"mono\": no difference, the M end at once";
    // The measurements of 20 tone blocks are still waiting, so silence reaches the display at the
    // 21st of these 30 blocks.
    play(30, silence, silence);
    EXPECT_EQ(valueOf(kDualmiraMeterRow), 0.5f) << "silence: the centre";
}

}  // namespace
