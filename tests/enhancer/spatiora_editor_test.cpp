// The enhancer's editor as a person and a host use it: its layout, slider drags and
// presses that reach the effect and the host, the three-state mode switch with the
// caption and display that follow it, values that travel from the host to the views, the
// meter that processing feeds, the about panel and the editor's life cycle.
#include <algorithm>
#include <cmath>

#include "tests/enhancer/spatiora_editor_fixture.h"
#include "tests/support/test_host.h"

namespace {

float tone(int i) {
    return 0.5f * std::sin(i * 0.05f);
}
float negatedTone(int i) {
    return -tone(i);
}
float silence(int) {
    return 0.0f;
}

// Whether the screen shows, in rect, the part of a bitmap of the library's artwork that
// starts at from.
bool showsBitmap(const RgbImage& screen, const CRect& rect, long id, const CPoint& from) {
    RgbImage bitmap;
    std::string error;
    const std::string path =
        std::string(KIV_SOURCE_DIR) + "/enhancer/artwork/" + std::to_string(id) + ".png";
    if (!readPng(path, bitmap, error)) return false;
    for (long y = rect.top; y < rect.bottom; ++y)
        for (long x = rect.left; x < rect.right; ++x)
            if (!std::equal(screen.at(x, y), screen.at(x, y) + 3,
                            bitmap.at(x - rect.left + from.h, y - rect.top + from.v)))
                return false;
    return true;
}

struct Placement {
    int row;
    CRect rect;
    long tag;
};

TEST_F(SpatioraEditorTest, OpensWithTheLayoutOfTheEnhancerPanel) {
    ERect* rect = nullptr;
    ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 302);
    EXPECT_EQ(rect->bottom - rect->top, 214);
    open();
    ASSERT_EQ(session->frame().getNbViews(), 16);
    view<CVuMeter>(kSpatioraMeterRow);
    for (int row : {kSpatioraSCaptionRow, kSpatioraMCaptionRow, kSpatioraDepthCaptionRow,
                    kSpatioraFreqCaptionRow, kSpatioraEmphasisLabelRow, kSpatioraWidthDisplayRow,
                    kSpatioraBaseFreqDisplayRow, kSpatioraEmphasisDisplayRow})
        view<CParamDisplay>(row);
    for (int row :
         {kSpatioraWidthSliderRow, kSpatioraBaseFreqSliderRow, kSpatioraEmphasisSliderRow})
        view<CHorizontalSlider>(row);
    view<COnOffButton>(kSpatioraProcessButtonRow);
    view<COnOffButton>(kSpatioraPhaseButtonRow);
    view<CycleSwitch>(kSpatioraModeSwitchRow);
    view<AboutView>(kSpatioraAboutRow);
    const Placement placements[] = {
        {kSpatioraMeterRow, CRect(60, 25, 242, 40), 0},
        {kSpatioraWidthSliderRow, CRect(60, 52, 240, 77), kWidth},
        {kSpatioraBaseFreqSliderRow, CRect(60, 84, 240, 109), kBaseFreq},
        {kSpatioraEmphasisSliderRow, CRect(60, 116, 240, 141), kEmphasis},
        {kSpatioraWidthDisplayRow, CRect(258, 54, 322, 71), 0},
        {kSpatioraEmphasisLabelRow, CRect(2, 118, 42, 135), 0},
        {kSpatioraProcessButtonRow, CRect(70, 151, 115, 165), kProcess},
        {kSpatioraPhaseButtonRow, CRect(190, 151, 235, 165), kPhase},
        {kSpatioraModeSwitchRow, CRect(130, 151, 175, 165), kMode},
        {kSpatioraAboutRow, CRect(70, 184, 225, 204), spatioraLayout.about.tag},
    };
    for (const Placement& p : placements) {
        EXPECT_EQ(view<CControl>(p.row)->getViewSize(), p.rect) << p.row;
        EXPECT_EQ(view<CControl>(p.row)->getTag(), p.tag) << p.row;
    }
    EXPECT_EQ(view<CHorizontalSlider>(kSpatioraWidthSliderRow)->handleRect(0.5f),
              CRect(139, 52, 161, 77))
        << "travel 60 to 218";
    EXPECT_EQ(view<CycleSwitch>(kSpatioraModeSwitchRow)->getStateCount(), 3);
    EXPECT_EQ(effect().editorOpen, 1);
}

TEST_F(SpatioraEditorTest, ShowsTheFactoryProgramAndItsCaptions) {
    open();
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
    host.effect().setParameter(kEmphasis, 0.25f);
    open();
    const CPoint mode = centreOf(kSpatioraModeSwitchRow);
    const CRect seat = view<CView>(kSpatioraModeSwitchRow)->getViewSize();
    EXPECT_TRUE(showsBitmap(session->screen(), seat, 139, CPoint(0, 0))) << "MODE 1";
    EXPECT_EQ(textOf(kSpatioraEmphasisDisplayRow), "175%") << "the side gain 1 + 3 x 0.25";
    struct Step {
        float mode;
        const char* caption;
        const char* emphasis;
    };
    const Step steps[] = {{1.0f, "emph", "25%"}, {2.0f, "emph", "25%"}, {0.0f, "width", "175%"}};
    for (const Step& step : steps) {
        click(mode);
        session->idle();
        EXPECT_EQ(valueOf(kSpatioraModeSwitchRow), step.mode);
        EXPECT_EQ(effect().getParameter(kMode), step.mode);
        EXPECT_EQ(textOf(kSpatioraEmphasisLabelRow), step.caption);
        EXPECT_EQ(textOf(kSpatioraEmphasisDisplayRow), step.emphasis);
        EXPECT_TRUE(
            showsBitmap(session->screen(), seat, 139, CPoint(0, 14 * static_cast<long>(step.mode))))
            << "MODE " << step.mode + 1;
    }
    const std::vector<Automation>& sent = host.automation();
    ASSERT_EQ(sent.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].index, kMode);
        EXPECT_EQ(sent[i].value, steps[i].mode);
    }
    click(mode, kRButton);
    EXPECT_EQ(effect().getParameter(kMode), 0.0f) << "only the left button switches";
    EXPECT_EQ(host.automation().size(), 3u);
}

TEST_F(SpatioraEditorTest, ModesFromTheHostBeyondTheSwitchShowTheLoopThatRuns) {
    open();
    const CRect seat = view<CView>(kSpatioraModeSwitchRow)->getViewSize();
    host.effect().setParameter(kMode, 5.0f);  // runs mode 2
    session->idle();
    EXPECT_TRUE(showsBitmap(session->screen(), seat, 139, CPoint(0, 28))) << "MODE 3";
    EXPECT_EQ(textOf(kSpatioraEmphasisLabelRow), "emph");
    host.effect().setParameter(kMode, -1.0f);  // runs mode 0
    session->idle();
    EXPECT_TRUE(showsBitmap(session->screen(), seat, 139, CPoint(0, 0))) << "MODE 1";
    EXPECT_EQ(textOf(kSpatioraEmphasisLabelRow), "width");
    EXPECT_EQ(textOf(kSpatioraEmphasisDisplayRow), "100%");
    click(centreOf(kSpatioraModeSwitchRow));
    EXPECT_EQ(effect().getParameter(kMode), 0.0f) << "(-1 + 1) modulo 3";
    click(centreOf(kSpatioraModeSwitchRow));
    EXPECT_EQ(effect().getParameter(kMode), 1.0f);
}

struct SliderEnds {
    int slider, display;
    VstInt32 parameter;
    const char* leftText;   // the handle at the left end: value 1
    const char* rightText;  // at the right end: value 0
    float mode;
};

class SpatioraSliderDrags : public SpatioraEditorTest,
                            public testing::WithParamInterface<SliderEnds> {};

TEST_P(SpatioraSliderDrags, DragsToTheEndsReachTheEffectAndTheHost) {
    const SliderEnds& c = GetParam();
    host.effect().setParameter(kMode, c.mode);
    open();
    for (const auto& end : {std::pair<long, float>{0, 1.0f}, {400, 0.0f}}) {
        host.clearAutomation();
        dragSlider(c.slider, end.first);
        EXPECT_EQ(valueOf(c.slider), end.second);
        EXPECT_EQ(effect().getParameter(c.parameter), end.second);
        const std::vector<Automation>& sent = host.automation();
        ASSERT_GE(sent.size(), 5u) << "one message per step of the drag";
        for (const Automation& a : sent) EXPECT_EQ(a.index, c.parameter);
        EXPECT_EQ(sent.back().value, end.second);
        EXPECT_EQ(textOf(c.display), end.second == 1.0f ? c.leftText : c.rightText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spatiora, SpatioraSliderDrags,
    testing::Values(SliderEnds{kSpatioraWidthSliderRow, kSpatioraWidthDisplayRow, kWidth, "100%",
                               "0%", 0},
                    SliderEnds{kSpatioraBaseFreqSliderRow, kSpatioraBaseFreqDisplayRow, kBaseFreq,
                               "1.0kHz", "20Hz", 0},
                    SliderEnds{kSpatioraEmphasisSliderRow, kSpatioraEmphasisDisplayRow, kEmphasis,
                               "400%", "100%", 0},
                    SliderEnds{kSpatioraEmphasisSliderRow, kSpatioraEmphasisDisplayRow, kEmphasis,
                               "100%", "0%", 2}),
    [](const testing::TestParamInfo<SliderEnds>& info) {
        return "parameter" + std::to_string(info.param.parameter) + "_mode" +
               std::to_string(static_cast<int>(info.param.mode));
    });

TEST_F(SpatioraEditorTest, TheFrequencySliderInTheMiddleShows265Hz) {
    // From the left end, 79 of the 158 pixels of travel to the right.
    host.effect().setParameter(kBaseFreq, 1.0f);
    open();
    EXPECT_EQ(textOf(kSpatioraBaseFreqDisplayRow), "1.0kHz");
    auto* slider = view<CHorizontalSlider>(kSpatioraBaseFreqSliderRow);
    const CRect middle = slider->handleRect(0.5f);
    EXPECT_EQ(middle.left, 60 + 79);
    dragSlider(kSpatioraBaseFreqSliderRow, (middle.left + middle.right) / 2);
    EXPECT_EQ(effect().getParameter(kBaseFreq), 0.5f);
    EXPECT_EQ(textOf(kSpatioraBaseFreqDisplayRow), "265Hz");
}

TEST_F(SpatioraEditorTest, AltClicksSetTheDefaults) {
    host.effect().setParameter(kWidth, 0.9f);
    host.effect().setParameter(kBaseFreq, 0.9f);
    host.effect().setParameter(kEmphasis, 0.9f);
    open();
    const std::pair<int, float> defaults[] = {{kSpatioraWidthSliderRow, 0.0f},
                                              {kSpatioraBaseFreqSliderRow, 0.5f},
                                              {kSpatioraEmphasisSliderRow, 0.0f}};
    for (const auto& d : defaults) click(centreOf(d.first), kLButton | kAlt);
    EXPECT_EQ(effect().getParameter(kWidth), 0.0f);
    EXPECT_EQ(effect().getParameter(kBaseFreq), 0.5f);
    EXPECT_EQ(effect().getParameter(kEmphasis), 0.0f);
    EXPECT_EQ(textOf(kSpatioraWidthDisplayRow), "0%");
    EXPECT_EQ(textOf(kSpatioraBaseFreqDisplayRow), "265Hz");
    EXPECT_EQ(textOf(kSpatioraEmphasisDisplayRow), "100%");
    EXPECT_EQ(host.automation().size(), 3u);
}

TEST_F(SpatioraEditorTest, ProcessAndPhaseToggleAndTellTheHost) {
    open();
    for (const auto& button : {std::pair<int, VstInt32>{kSpatioraProcessButtonRow, kProcess},
                               {kSpatioraPhaseButtonRow, kPhase}}) {
        host.clearAutomation();
        const float initial = effect().getParameter(button.second);
        const float toggled = initial != 0.0f ? 0.0f : 1.0f;
        click(centreOf(button.first), kLButton);
        EXPECT_EQ(effect().getParameter(button.second), toggled);
        click(centreOf(button.first), kRButton);
        EXPECT_EQ(effect().getParameter(button.second), initial);
        ASSERT_EQ(host.automation().size(), 2u);
        EXPECT_EQ(host.automation()[0].index, button.second);
        EXPECT_EQ(host.automation()[0].value, toggled);
        EXPECT_EQ(host.automation()[1].value, initial);
    }
}

TEST_F(SpatioraEditorTest, SetProgramFromTheHostUpdatesEveryView) {
    open();
    host.dispatch(effSetProgram, 0, 8);  // "room space 1"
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
    host.dispatch(effSetProgram, 0, 10);  // "room space 3": the same emphasis in mode 2
    EXPECT_EQ(textOf(kSpatioraEmphasisDisplayRow), "25%");
    EXPECT_TRUE(host.automation().empty()) << "host changes are not sent back";
}

TEST_F(SpatioraEditorTest, ChangesWhileClosedShowAtTheNextOpen) {
    open();
    close();
    EXPECT_EQ(effect().editorOpen, 0);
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

TEST_F(SpatioraEditorTest, TheMeterShowsTheMeasurementLatencyBlocksLater) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    ASSERT_EQ(effect().latencyBlocks, 20) << "the host reports no latency";
    play(20, tone, tone);
    EXPECT_EQ(valueOf(kSpatioraMeterRow), 0.5f) << "the ring still hands the silence before";
    play(1, tone, tone);
    EXPECT_EQ(valueOf(kSpatioraMeterRow), 1.0f) << "mono: the M end";
    // Anti-phase input, bypassed so that it reaches the output as it is: the S end.
    host.effect().setParameter(kProcess, 0.0f);
    play(200, tone, negatedTone);
    EXPECT_EQ(valueOf(kSpatioraMeterRow), 0.0f);
}

TEST_F(SpatioraEditorTest, SilenceLightsNoBar) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    play(40, silence, silence);
    session->idle();
    EXPECT_TRUE(showsBitmap(session->screen(), CRect(60, 25, 242, 40), 128, CPoint(60, 25)))
        << "compared with the background's unlit track";
}

TEST_F(SpatioraEditorTest, SuspendAndResumeCentreTheMeter) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    play(30, tone, tone);
    auto* meter = view<CVuMeter>(kSpatioraMeterRow);
    ASSERT_EQ(meter->getValue(), 1.0f);
    host.dispatch(effMainsChanged, 0, 0);
    EXPECT_EQ(meter->getValue(), 0.5f);
    EXPECT_EQ(meter->getDecreaseStepValue(), 1.0f) << "falls to the centre at once";
    meter->setValue(0.9f);
    host.dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(meter->getValue(), 0.5f);
    EXPECT_EQ(meter->getDecreaseStepValue(), 0.5f);
}

TEST_F(SpatioraEditorTest, TheAboutPanelOpensOnTheTitleAndBlocksTheControls) {
    open();
    const CPoint title = centreOf(kSpatioraAboutRow);
    click(title);
    auto* about = view<AboutView>(kSpatioraAboutRow);
    EXPECT_EQ(about->getValue(), 1.0f);
    EXPECT_EQ(session->frame().getModalView(), about);
    EXPECT_EQ(about->getViewSize(), CRect(41, 57, 261, 157));
    // Presses outside the panel: the mode switch below it, the top of a slider handle.
    click(CPoint(152, 158));
    click(CPoint(150, 54), kLButton | kAlt);
    EXPECT_EQ(effect().getParameter(kMode), 0.0f);
    EXPECT_EQ(effect().getParameter(kWidth), 0.5f);
    click(CPoint(150, 100));  // inside the panel
    EXPECT_EQ(about->getValue(), 0.0f);
    EXPECT_EQ(session->frame().getModalView(), nullptr);
    EXPECT_TRUE(host.automation().empty()) << "the panel sends nothing to the host";
}

TEST_F(SpatioraEditorTest, OpeningAndClosingLeavesNothingBehind) {
    const long views = CView::instances();
    const long bitmaps = CBitmap::instances();
    for (int i = 0; i < 3; ++i) {
        open();
        EXPECT_EQ(effect().editorOpen, 1);
        EXPECT_GT(CBitmap::instances(), bitmaps);
        click(centreOf(kSpatioraModeSwitchRow));
        close();
        EXPECT_EQ(effect().editorOpen, 0);
        EXPECT_EQ(CView::instances(), views);
        EXPECT_EQ(CBitmap::instances(), bitmaps) << "only the background stays";
    }
    EXPECT_EQ(effect().getParameter(kMode), 0.0f) << "three clicks, one in each opening";
    // Processing and the host leave the closed editor alone.
    host.dispatch(effMainsChanged, 0, 1);
    play(30, tone, negatedTone);
    host.effect().setParameter(kMode, 1.0f);
    host.dispatch(effMainsChanged, 0, 0);
    host.dispatch(effEditIdle);
    EXPECT_EQ(CView::instances(), views);
}

TEST(SpatioraLibraryEditor, TheHostOpensIdlesAndClosesItThroughTheLibrary) {
    auto plugin = loadPlugin("Kiv_Spatiora");
    ASSERT_TRUE(plugin);
    EXPECT_TRUE(plugin->effect()->flags & effFlagsHasEditor);
    ERect* rect = nullptr;
    ASSERT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, 302) << "the background came from the library's own bitmaps";
    EXPECT_EQ(rect->bottom, 214);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plugin->dispatch(effEditOpen), 1);
        plugin->setParameter(kMode, static_cast<float>(i));
        plugin->dispatch(effEditIdle);
        plugin->dispatch(effEditClose);
    }
    EXPECT_EQ(plugin->getParameter(kMode), 2.0f);
    EXPECT_TRUE(plugin->automation().empty());
}

}  // namespace
