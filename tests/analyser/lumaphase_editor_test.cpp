// The analyser's editor as a person uses it and a host drives it, beyond what every
// plug-in's editor does (tests/plugins): LR/SM with the captions and the meters' sources,
// changes from the host, closing and reopening while processing feeds the views, and a
// missing graticule.
#include <gtest/gtest.h>

#include "kit/platform/headless_window.h"
#include "tests/analyser/lumaphase_editor_fixture.h"

namespace {

// A steady level's bar alternates between its value and one fall step (0.0125) below.
constexpr double kSteadyBar = 0.015;

TEST_F(LumaphaseEditorTest, SideAndMidSwitchTheCaptionsAndTheMetersSources) {
    open();
    click(CPoint(30, 169));  // LR/SM
    EXPECT_EQ(textOf(kLumaphaseChannelLabel1Row), "S");
    EXPECT_EQ(textOf(kLumaphaseChannelLabel2Row), "M");
    // A mono signal has no side: meter 1 stays empty, meter 2 shows the mid.
    play(40, sine(0.5f, 0.5f, 64.0));
    EXPECT_EQ(meter(1).getValue(), 0.0f);
    EXPECT_NEAR(meter(2).getValue(), std::sqrt(0.5 * 2.0 / M_PI), kSteadyBar)
        << "mean |L + R| x 0.5";
    EXPECT_EQ(litRows(kMeter1Column, kMeter1LitBitmap), 0);

    // Back to left and right: both meters show the same channel level.
    click(CPoint(30, 169));
    EXPECT_EQ(textOf(kLumaphaseChannelLabel1Row), "L");
    EXPECT_EQ(textOf(kLumaphaseChannelLabel2Row), "R");
    play(40, sine(0.5f, 0.5f, 64.0));
    EXPECT_NEAR(meter(1).getValue(), meter(2).getValue(), kSteadyBar);
    EXPECT_GT(meter(1).getValue(), 0.5f);
}

TEST_F(LumaphaseEditorTest, HostChangesReachTheControlsAndNothingWhileClosed) {
    open();
    host.effect().setParameter(kLevel, 1.0f);
    host.effect().setParameter(kStereoMode, 1.0f);
    idle();
    EXPECT_EQ(view<CControl>(kLumaphaseLevelSliderRow)->getValue(), 1.0f);
    EXPECT_EQ(textOf(kLumaphaseLevelDisplayRow), "30 dB");
    EXPECT_EQ(textOf(kLumaphaseChannelLabel1Row), "S");

    close();
    host.effect().setParameter(kAuto, 1.0f);  // closed: no view is touched
    // Every open starts anew: the controls from the effect, the labels as L and R.
    open();
    EXPECT_EQ(view<CControl>(kLumaphaseAutoButtonRow)->getValue(), 1.0f);
    EXPECT_EQ(view<CControl>(kLumaphaseStereoModeButtonRow)->getValue(), 1.0f);
    EXPECT_EQ(textOf(kLumaphaseChannelLabel1Row), "L");
    EXPECT_EQ(textOf(kLumaphaseChannelLabel2Row), "R");
}

TEST_F(LumaphaseEditorTest, ClosingAndReopeningLeavesNoViewOrBitmapBehind) {
    const long views = CView::instances();
    const long bitmaps = CBitmap::instances();
    for (int i = 0; i < 3; ++i) {
        open();
        EXPECT_EQ(session->frame().getNbViews(), (kLumaphaseEditorRows + 1));
        play(3, sine(0.5f, 0.2f, 64.0));
        close();
        play(2, sine(0.5f, 0.2f, 64.0));  // processing with the editor closed touches no view
        EXPECT_EQ(CView::instances(), views);
        EXPECT_EQ(CBitmap::instances(), bitmaps) << "the editor holds its bitmaps throughout";
    }
}

TEST_F(LumaphaseEditorTest, OpeningTwiceWithoutClosingLeavesOneEditorThatProcessingFeeds) {
    const long views = CView::instances();
    host.dispatch(effEditOpen);
    host.dispatch(effEditOpen);  // a host that forgot it had opened the editor
    EXPECT_EQ(CView::instances(), views + (kLumaphaseEditorRows + 1));
    const float opened = editor().getScreen()->getValue();
    std::vector<float> left(kBlockFrames, 0.5f), right(kBlockFrames, 0.5f);
    host.process(left, right, kBlockFrames);
    EXPECT_NE(editor().getScreen()->getValue(), opened)
        << "processing feeds the second open's views";
    host.dispatch(effEditClose);
    EXPECT_EQ(CView::instances(), views);
}

// A library whose module lacks bitmaps: the constructor reports the graticule, and the
// effect leaves out a goniometer without it.
TEST(LumaphaseEditorBitmaps, AMissingGraticuleIsReportedAndTheScreenLeftOut) {
    std::vector<BitmapResource> without;
    for (int i = 0; i < lumaphaseBitmaps.count; ++i)
        if (lumaphaseBitmaps.bitmaps[i].id != kGraticuleBitmap)
            without.push_back(lumaphaseBitmaps.bitmaps[i]);
    const ResourceModule module{without.data(), static_cast<int>(without.size())};
    setResourceModule(&module);
    HeadlessWindow::takeMessageBoxes();
    {
        InProcessHost host(lumaphasePlugin.create);
        const auto boxes = HeadlessWindow::takeMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "hScreen not loaded");
        EXPECT_EQ(boxes[0].caption, "error");
        EditorSession session(host);
        std::vector<float> left(kBlockFrames, 0.5f), right(kBlockFrames, 0.25f);
        host.process(left, right, kBlockFrames);
        session.idle();
        auto* screen = dynamic_cast<GoniometerView*>(session.frame().getView(kLumaphaseScreenRow));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getValue(), 0.0f) << "processing handed it nothing";
    }
    setResourceModule(&lumaphaseBitmaps);
    InProcessHost complete(lumaphasePlugin.create);
    EXPECT_TRUE(HeadlessWindow::takeMessageBoxes().empty());
}

}  // namespace
