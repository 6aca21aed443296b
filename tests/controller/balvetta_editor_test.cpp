// The controller's editor as a person and a host use it: its layout, drags and presses
// that reach the effect and the host, the about panel, values that travel from the host
// to the controls, and the meters that processing feeds.
#include <cmath>

#include "tests/controller/balvetta_editor_fixture.h"
#include "tests/support/test_host.h"

namespace {

float tone(int i) {
    return 0.5f * std::sin(i * 0.05f);
}
float otherTone(int i) {
    return 0.3f * std::sin(i * 0.0173f + 1.0f);
}
float silence(int) {
    return 0.0f;
}

struct Placement {
    int number;
    CRect rect;
    long tag;
};

TEST_F(BalvettaEditorTest, OpensWithTheLayoutOfTheControllerPanel) {
    ERect* rect = nullptr;
    ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 302);
    EXPECT_EQ(rect->bottom - rect->top, 311);
    open();
    ASSERT_EQ(session->frame().getNbViews(), kViewCount);
    EXPECT_EQ(session->frame().getWidth(), 302);
    EXPECT_EQ(session->frame().getHeight(), 311);
    for (int number = kCaptionS; number <= kCaptionCenter; ++number) view<CParamDisplay>(number);
    for (int number :
         {kWidthDisplay, kGainDisplay, kBalanceDisplay, kStabilityDisplay, kCenterPosDisplay})
        view<CParamDisplay>(number);
    view<CVuMeter>(kMidSideMeterView);
    view<CVuMeter>(kLeftRightMeterView);
    view<AboutView>(kAboutPanel);
    const Placement controls[] = {
        {kWidthSlider, CRect(60, 52, 240, 78), kWidth},
        {kGainSlider, CRect(60, 84, 240, 110), kGain},
        {kBalanceSlider, CRect(60, 148, 240, 174), kBalance},
        {kStabilitySlider, CRect(60, 180, 240, 206), kStability},
        {kCenterPosSlider, CRect(60, 212, 240, 238), kCenterPos},
        {kProcessButton, CRect(68, 247, 113, 261), kProcess},
        {kSwapButton, CRect(190, 247, 235, 261), kPhase},
        {kInvertLeftButton, CRect(122, 247, 147, 261), kInvertLeft},
        {kInvertRightButton, CRect(156, 247, 181, 261), kInvertRight},
        {kAboutPanel, CRect(70, 282, 225, 302), 10},
    };
    for (const Placement& p : controls) {
        EXPECT_EQ(view<CControl>(p.number)->getViewSize(), p.rect) << p.number;
        EXPECT_EQ(view<CControl>(p.number)->getTag(), p.tag) << p.number;
    }
    EXPECT_EQ(view<CHorizontalSlider>(kWidthSlider)->handleRect(0.5f), CRect(139, 53, 161, 78))
        << "travel 60 to 218, the width handle one pixel lower";
}

TEST_F(BalvettaEditorTest, ShowsTheFactoryProgramAndItsCaptions) {
    open();
    const char* captions[] = {"S", "M", "width", "gain", "L", "R", "balan", "stabil", "center"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(textOf(kCaptionS + i), captions[i]);
    EXPECT_EQ(textOf(kWidthDisplay), "100%");
    EXPECT_EQ(textOf(kGainDisplay), "0 dB");
    for (int number : {kBalanceDisplay, kStabilityDisplay, kCenterPosDisplay})
        EXPECT_EQ(textOf(number), "C");
    EXPECT_EQ(valueOf(kProcessButton), 1.0f);
    for (int number : {kSwapButton, kInvertLeftButton, kInvertRightButton})
        EXPECT_EQ(valueOf(number), 0.0f);
    EXPECT_EQ(valueOf(kMidSideMeterView), 0.5f);
    EXPECT_EQ(valueOf(kLeftRightMeterView), 0.5f);
    EXPECT_EQ(effect().editorOpen, 1);
}

struct SliderEnds {
    int slider, display;
    VstInt32 parameter;
    const char* leftText;   // the handle at the left end: value 1
    const char* rightText;  // at the right end: value 0
};

class SliderDrags : public BalvettaEditorTest, public testing::WithParamInterface<SliderEnds> {};

TEST_P(SliderDrags, DragsReachTheEffectAndTheHostAtEveryStep) {
    const SliderEnds& c = GetParam();
    open();
    for (const auto& end : {std::pair<long, float>{0, 1.0f}, {400, 0.0f}}) {
        host.clearAutomation();
        const float before = valueOf(c.slider);
        dragSlider(c.slider, end.first);
        EXPECT_EQ(valueOf(c.slider), end.second);
        EXPECT_EQ(effect().getParameter(c.parameter), end.second);
        const std::vector<Automation>& sent = host.automation();
        ASSERT_GE(sent.size(), 5u) << "one message per step of the drag";
        float last = before;
        for (const Automation& a : sent) {
            EXPECT_EQ(a.index, c.parameter);
            EXPECT_NE(a.value, last);
            last = a.value;
        }
        EXPECT_EQ(sent.back().value, end.second);
        EXPECT_EQ(textOf(c.display), end.second == 1.0f ? c.leftText : c.rightText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Balvetta, SliderDrags,
    testing::Values(SliderEnds{kWidthSlider, kWidthDisplay, kWidth, "400%", "0%"},
                    SliderEnds{kGainSlider, kGainDisplay, kGain, "12 dB", "-12 dB"},
                    SliderEnds{kBalanceSlider, kBalanceDisplay, kBalance, "L50", "R50"},
                    SliderEnds{kStabilitySlider, kStabilityDisplay, kStability, "L50", "R50"},
                    SliderEnds{kCenterPosSlider, kCenterPosDisplay, kCenterPos, "L50", "R50"}),
    [](const testing::TestParamInfo<SliderEnds>& info) {
        return std::to_string(info.param.parameter);
    });

TEST_F(BalvettaEditorTest, TheDisplayFollowsEveryStepOfADrag) {
    open();
    dragSlider(kBalanceSlider, 150 - 20, kLButton, 20);  // 20 pixels to the left of the middle
    const float value = valueOf(kBalanceSlider);
    EXPECT_NEAR(value, 0.5f + 20.0f / 158.0f, 1e-6f);
    char expected[16];
    balanceToString(value, expected);
    EXPECT_EQ(textOf(kBalanceDisplay), expected);
    EXPECT_EQ(host.automation().size(), 20u);
}

TEST_F(BalvettaEditorTest, AltClickSetsTheMiddle) {
    host.effect().setParameter(kBalance, 0.9f);
    open();
    click(CPoint(230, 160), kLButton | kAlt);
    EXPECT_EQ(effect().getParameter(kBalance), 0.5f);
    EXPECT_EQ(textOf(kBalanceDisplay), "C");
    ASSERT_EQ(host.automation().size(), 1u);
    EXPECT_EQ(host.automation()[0].index, kBalance);
    EXPECT_EQ(host.automation()[0].value, 0.5f);
}

TEST_F(BalvettaEditorTest, ShiftMakesTheDragTenTimesFiner) {
    open();
    dragSlider(kGainSlider, 150 + 15, kLButton | kShift, 15);
    EXPECT_NEAR(effect().getParameter(kGain), 0.5f - 15.0f / 1580.0f, 1e-6f);
}

struct Switch {
    int button;
    VstInt32 parameter;
    float initial;
};

class Switches : public BalvettaEditorTest, public testing::WithParamInterface<Switch> {};

TEST_P(Switches, LeftAndRightPressesToggleAndTellTheHost) {
    const Switch& c = GetParam();
    open();
    const CRect rect = view<CControl>(c.button)->getViewSize();
    const CPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    EXPECT_EQ(valueOf(c.button), c.initial);
    click(centre, kLButton);
    click(centre, kRButton);
    const float toggled = c.initial != 0.0f ? 0.0f : 1.0f;
    ASSERT_EQ(host.automation().size(), 2u);
    EXPECT_EQ(host.automation()[0].index, c.parameter);
    EXPECT_EQ(host.automation()[0].value, toggled);
    EXPECT_EQ(host.automation()[1].value, c.initial);
    EXPECT_EQ(effect().getParameter(c.parameter), c.initial);
}

INSTANTIATE_TEST_SUITE_P(Balvetta, Switches,
                         testing::Values(Switch{kProcessButton, kProcess, 1.0f},
                                         Switch{kSwapButton, kPhase, 0.0f},
                                         Switch{kInvertLeftButton, kInvertLeft, 0.0f},
                                         Switch{kInvertRightButton, kInvertRight, 0.0f}),
                         [](const testing::TestParamInfo<Switch>& info) {
                             return std::to_string(info.param.parameter);
                         });

TEST_F(BalvettaEditorTest, TheAboutPanelOpensOnTheTitleAndBlocksTheControls) {
    open();
    click(CPoint(147, 292));
    auto* about = view<AboutView>(kAboutPanel);
    EXPECT_EQ(about->getValue(), 1.0f);
    EXPECT_EQ(session->frame().getModalView(), about);
    EXPECT_EQ(about->getViewSize(), CRect(41, 105, 261, 205)) << "centred: (311 - 100) / 2 = 105";
    // Presses outside the panel: a slider handle, a switch, the title again.
    dragSlider(kWidthSlider, 0);
    click(CPoint(212, 254));
    click(CPoint(147, 292));
    EXPECT_EQ(effect().getParameter(kWidth), 0.5f);
    EXPECT_EQ(effect().getParameter(kPhase), 0.0f);
    EXPECT_EQ(about->getValue(), 1.0f);
    EXPECT_TRUE(host.automation().empty()) << "the panel sends nothing to the host";
}

TEST_F(BalvettaEditorTest, ClosingThePanelRedrawsEverythingThatChangedMeanwhile) {
    open();
    click(CPoint(147, 292));
    host.effect().setParameter(kWidth, 0.25f);  // the host changes a value under the panel
    session->idle();
    const RgbImage underPanel = session->screen();
    click(CPoint(150, 150));  // inside the panel
    EXPECT_EQ(view<AboutView>(kAboutPanel)->getValue(), 0.0f);
    EXPECT_EQ(session->frame().getModalView(), nullptr);
    EXPECT_TRUE(host.automation().empty());
    const RgbImage afterwards = session->screen();

    // The same state drawn by a fresh editor.
    close();
    open();
    EXPECT_TRUE(afterwards == session->screen());
    EXPECT_FALSE(underPanel == session->screen());
    EXPECT_EQ(textOf(kWidthDisplay), "25%");
}

TEST_F(BalvettaEditorTest, ChangesWhileClosedShowAtTheNextOpen) {
    open();
    close();
    EXPECT_EQ(effect().editorOpen, 0);
    host.effect().setParameter(kGain, 0.75f);
    host.effect().setParameter(kStability, 0.25f);
    host.effect().setParameter(kInvertRight, 1.0f);
    open();
    EXPECT_EQ(valueOf(kGainSlider), 0.75f);
    EXPECT_EQ(textOf(kGainDisplay), "5 dB") << "20 log10 of the float gain truncates to 5";
    EXPECT_EQ(valueOf(kStabilitySlider), 0.25f);
    EXPECT_EQ(textOf(kStabilityDisplay), "R25");
    EXPECT_EQ(valueOf(kInvertRightButton), 1.0f);
}

TEST_F(BalvettaEditorTest, SetProgramFromTheHostUpdatesEveryControl) {
    // Program 3 with values of its own, made as a host would.
    host.dispatch(effSetProgram, 0, 3);
    const float values[kNumParams] = {1.0f, 0.25f, 0.75f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    for (int i = 0; i < kNumParams; ++i) host.effect().setParameter(i, values[i]);
    host.dispatch(effSetProgram, 0, 0);
    open();
    EXPECT_EQ(textOf(kWidthDisplay), "100%");
    host.dispatch(effSetProgram, 0, 3);
    const int controls[kNumParams] = {kWidthSlider,     kGainSlider,       kBalanceSlider,
                                      kStabilitySlider, kCenterPosSlider,  kProcessButton,
                                      kSwapButton,      kInvertLeftButton, kInvertRightButton};
    for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(valueOf(controls[i]), values[i]) << i;
    EXPECT_EQ(textOf(kWidthDisplay), "400%");
    EXPECT_EQ(textOf(kGainDisplay), "-6 dB");
    EXPECT_EQ(textOf(kBalanceDisplay), "L25");
    EXPECT_EQ(textOf(kStabilityDisplay), "R50");
    EXPECT_EQ(textOf(kCenterPosDisplay), "L50");
    EXPECT_TRUE(host.automation().empty()) << "host changes are not sent back";
}

TEST_F(BalvettaEditorTest, MetersShowTheMeasurementLatencyBlocksLater) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    ASSERT_EQ(effect().latencyBlocks, 20) << "the host reports no latency";
    play(20, tone, tone);
    EXPECT_EQ(valueOf(kMidSideMeterView), 0.5f) << "the ring still hands the silence before";
    play(1, tone, tone);
    EXPECT_GT(valueOf(kMidSideMeterView), 0.5f);
    play(60, tone, tone);
    EXPECT_EQ(valueOf(kMidSideMeterView), 1.0f) << "mono: the M end";
    EXPECT_NEAR(valueOf(kLeftRightMeterView), 0.5f, 1e-6f);
    play(80, tone, silence);
    EXPECT_EQ(valueOf(kLeftRightMeterView), 0.0f) << "left only: the L end";
}

TEST_F(BalvettaEditorTest, SilenceLightsNoBar) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    play(40, silence, silence);
    session->idle();
    const RgbImage screen = session->screen();
    RgbImage track;
    std::string error;
    ASSERT_TRUE(readPng(std::string(KIV_SOURCE_DIR) + "/controller/artwork/128.png", track, error));
    for (long top : {25L, 121L})
        for (int y = 0; y < 15; ++y)
            for (int x = 60; x < 242; ++x)
                ASSERT_TRUE(std::equal(screen.at(x, top + y), screen.at(x, top + y) + 3,
                                       track.at(x, top + y)))
                    << x << ", " << top + y;
}

TEST_F(BalvettaEditorTest, SuspendAndResumeResetTheMeters) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    play(100, tone, otherTone);
    auto* upper = view<CVuMeter>(kMidSideMeterView);
    auto* lower = view<CVuMeter>(kLeftRightMeterView);
    ASSERT_NE(upper->getValue(), 0.5f);
    lower->setDecreaseStepValue(0.25f);
    host.dispatch(effMainsChanged, 0, 0);
    EXPECT_EQ(upper->getValue(), 0.5f);
    EXPECT_EQ(lower->getValue(), 0.5f);
    EXPECT_EQ(upper->getDecreaseStepValue(), 1.0f) << "falls to the centre at once";
    EXPECT_EQ(lower->getDecreaseStepValue(), 0.25f);
    upper->setValue(0.9f);
    lower->setValue(0.9f);
    host.dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(upper->getValue(), 0.5f);
    EXPECT_EQ(upper->getDecreaseStepValue(), 0.5f);
    EXPECT_EQ(lower->getValue(), 0.9f) << "resume leaves the lower meter alone";
}

TEST_F(BalvettaEditorTest, ClosedEditorsAreLeftAloneByProcessingAndTheHost) {
    open();
    close();
    const long views = CView::instances();
    host.dispatch(effMainsChanged, 0, 1);
    play(30, tone, otherTone);  // would store into destroyed meters
    host.effect().setParameter(kWidth, 0.1f);
    host.dispatch(effMainsChanged, 0, 0);
    host.dispatch(effEditIdle);
    EXPECT_EQ(CView::instances(), views);
    EXPECT_EQ(effect().getParameter(kWidth), 0.1f);
}

TEST(BalvettaLibraryEditor, TheHostOpensIdlesAndClosesItThroughTheLibrary) {
    auto plugin = loadPlugin("Kiv_Balvetta");
    ASSERT_TRUE(plugin);
    EXPECT_TRUE(plugin->effect()->flags & effFlagsHasEditor);
    ERect* rect = nullptr;
    ASSERT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, 302) << "the background came from the library's own bitmaps";
    EXPECT_EQ(rect->bottom, 311);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plugin->dispatch(effEditOpen), 1);
        plugin->setParameter(kWidth, 0.2f * i);
        plugin->dispatch(effEditIdle);
        plugin->dispatch(effEditClose);
    }
    plugin->setParameter(kGain, 0.9f);
    EXPECT_EQ(plugin->getParameter(kGain), 0.9f);
    EXPECT_TRUE(plugin->automation().empty());
}

}  // namespace
