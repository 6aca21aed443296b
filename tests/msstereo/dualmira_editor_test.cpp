// The M-S plug-in's editor as a person and a host use it: its layout, slider drags and
// presses that reach the effect and the host, values that travel from the host to the
// views, the meter that processing feeds, the about panel and the editor's life cycle.
#include <cmath>

#include "tests/msstereo/dualmira_editor_fixture.h"
#include "tests/support/test_host.h"

namespace {

float tone(int i) {
    return 0.5f * std::sin(i * 0.05f);
}
float silence(int) {
    return 0.0f;
}

struct Placement {
    int row;
    CRect rect;
    long tag;
};

TEST_F(DualmiraEditorTest, OpensWithTheLayoutOfTheMSPanel) {
    ERect* rect = nullptr;
    ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 302);
    EXPECT_EQ(rect->bottom - rect->top, 214);
    open();
    ASSERT_EQ(session->frame().getNbViews(), 15);
    for (int row : {kDualmiraSCaptionRow, kDualmiraMCaptionRow, kDualmiraDepthCaptionRow,
                    kDualmiraFreqCaptionRow, kDualmiraEmphCaptionRow, kDualmiraWidthDisplayRow,
                    kDualmiraBaseFreqDisplayRow, kDualmiraEmphasisDisplayRow})
        view<CParamDisplay>(row);
    view<CVuMeter>(kDualmiraMeterRow);
    view<AboutView>(kDualmiraAboutRow);
    const Placement placements[] = {
        {kDualmiraMeterRow, CRect(60, 25, 242, 40), 0},
        {kDualmiraWidthSliderRow, CRect(60, 52, 240, 77), kWidth},
        {kDualmiraBaseFreqSliderRow, CRect(60, 84, 240, 109), kBaseFreq},
        {kDualmiraEmphasisSliderRow, CRect(60, 116, 240, 141), kEmphasis},
        {kDualmiraEmphasisDisplayRow, CRect(258, 118, 322, 135), 0},
        {kDualmiraEmphCaptionRow, CRect(2, 118, 42, 135), 0},
        {kDualmiraProcessButtonRow, CRect(90, 151, 135, 165), kProcess},
        {kDualmiraPhaseButtonRow, CRect(170, 151, 215, 165), kPhase},
        {kDualmiraAboutRow, CRect(70, 182, 225, 202), dualmiraLayout.about.tag},
    };
    for (const Placement& p : placements) {
        EXPECT_EQ(view<CControl>(p.row)->getViewSize(), p.rect) << p.row;
        EXPECT_EQ(view<CControl>(p.row)->getTag(), p.tag) << p.row;
    }
    for (int row :
         {kDualmiraWidthSliderRow, kDualmiraBaseFreqSliderRow, kDualmiraEmphasisSliderRow})
        EXPECT_EQ(view<CHorizontalSlider>(row)->getDefaultValue(), 0.5f) << row;
    view<COnOffButton>(kDualmiraProcessButtonRow);
    view<COnOffButton>(kDualmiraPhaseButtonRow);
    EXPECT_EQ(effect().editorOpen, 1);
}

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
    EXPECT_EQ(view<CHorizontalSlider>(kDualmiraWidthSliderRow)
                  ->handleRect(valueOf(kDualmiraWidthSliderRow))
                  .left,
              218)
        << "\"mono\": the width handle at the right end";
    EXPECT_EQ(valueOf(kDualmiraProcessButtonRow), 1.0f);
    EXPECT_EQ(valueOf(kDualmiraPhaseButtonRow), 0.0f);
    EXPECT_EQ(valueOf(kDualmiraMeterRow), 0.5f);
}

struct SliderEnds {
    int slider, display;
    VstInt32 parameter;
    const char* leftText;   // the handle at the left end: value 1
    const char* rightText;  // at the right end: value 0
};

class DualmiraSliderDrags : public DualmiraEditorTest,
                            public testing::WithParamInterface<SliderEnds> {};

TEST_P(DualmiraSliderDrags, DragsToTheEndsReachTheEffectAndTheHost) {
    const SliderEnds& c = GetParam();
    host.effect().setParameter(c.parameter, 0.5f);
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
    // Alt-click anywhere on the slider: the middle.
    host.clearAutomation();
    click(CPoint(230, view<CView>(c.slider)->getViewSize().top + 5), kLButton | kAlt);
    EXPECT_EQ(effect().getParameter(c.parameter), 0.5f);
    ASSERT_EQ(host.automation().size(), 1u);
    EXPECT_EQ(host.automation()[0].value, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Dualmira, DualmiraSliderDrags,
    testing::Values(SliderEnds{kDualmiraWidthSliderRow, kDualmiraWidthDisplayRow, kWidth, "100%",
                               "0%"},
                    SliderEnds{kDualmiraBaseFreqSliderRow, kDualmiraBaseFreqDisplayRow, kBaseFreq,
                               "1.0kHz", "20Hz"},
                    SliderEnds{kDualmiraEmphasisSliderRow, kDualmiraEmphasisDisplayRow, kEmphasis,
                               "100%", "0%"}),
    [](const testing::TestParamInfo<SliderEnds>& info) {
        return "parameter" + std::to_string(info.param.parameter);
    });

TEST_F(DualmiraEditorTest, ProcessAndPhaseToggleAndTellTheHost) {
    open();
    for (const auto& button : {std::pair<int, VstInt32>{kDualmiraProcessButtonRow, kProcess},
                               {kDualmiraPhaseButtonRow, kPhase}}) {
        host.clearAutomation();
        const float initial = effect().getParameter(button.second);
        const float toggled = initial != 0.0f ? 0.0f : 1.0f;
        click(centreOf(button.first), kLButton);
        EXPECT_EQ(effect().getParameter(button.second), toggled);
        EXPECT_EQ(valueOf(button.first), toggled);
        click(centreOf(button.first), kRButton);
        EXPECT_EQ(effect().getParameter(button.second), initial);
        ASSERT_EQ(host.automation().size(), 2u);
        EXPECT_EQ(host.automation()[0].index, button.second);
        EXPECT_EQ(host.automation()[0].value, toggled);
        EXPECT_EQ(host.automation()[1].value, initial);
    }
    click(CPoint(80, 158));  // where the enhancer has its process button: nothing here
    EXPECT_EQ(host.automation().size(), 2u);
}

TEST_F(DualmiraEditorTest, SetProgramFromTheHostUpdatesEveryView) {
    host.dispatch(effSetProgram, 0, 14);  // "guitar 3"
    open();
    EXPECT_EQ(valueOf(kDualmiraWidthSliderRow), 1.0f);
    EXPECT_EQ(textOf(kDualmiraWidthDisplayRow), "100%");
    EXPECT_EQ(textOf(kDualmiraBaseFreqDisplayRow), "209Hz");
    EXPECT_EQ(textOf(kDualmiraEmphasisDisplayRow), "50%");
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

TEST_F(DualmiraEditorTest, TheMeterShowsTheMeasurementLatencyBlocksLater) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    ASSERT_EQ(effect().latencyBlocks, 20) << "the host reports no latency";
    play(20, tone, tone);
    EXPECT_EQ(valueOf(kDualmiraMeterRow), 0.5f) << "the ring still hands the silence before";
    play(1, tone, tone);
    EXPECT_EQ(valueOf(kDualmiraMeterRow), 1.0f) << "\"mono\": no difference, the M end";
    play(30, silence, silence);
    EXPECT_EQ(valueOf(kDualmiraMeterRow), 0.5f) << "silence: the centre";
}

TEST_F(DualmiraEditorTest, SuspendAndResumeCentreTheMeter) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    play(30, tone, tone);
    auto* meter = view<CVuMeter>(kDualmiraMeterRow);
    ASSERT_EQ(meter->getValue(), 1.0f);
    host.dispatch(effMainsChanged, 0, 0);
    EXPECT_EQ(meter->getValue(), 0.5f);
    EXPECT_EQ(meter->getDecreaseStepValue(), 1.0f) << "falls to the centre at once";
    meter->setValue(0.9f);
    host.dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(meter->getValue(), 0.5f);
    EXPECT_EQ(meter->getDecreaseStepValue(), 0.5f);
}

TEST_F(DualmiraEditorTest, TheAboutPanelOpensOnTheTitleAndSendsNothing) {
    open();
    click(centreOf(kDualmiraAboutRow));
    auto* about = view<AboutView>(kDualmiraAboutRow);
    EXPECT_EQ(about->getValue(), 1.0f);
    EXPECT_EQ(session->frame().getModalView(), about);
    EXPECT_EQ(about->getViewSize(), CRect(41, 57, 261, 157));
    click(centreOf(kDualmiraPhaseButtonRow));  // below the panel
    EXPECT_EQ(effect().getParameter(kPhase), 0.0f);
    click(CPoint(150, 100));  // inside the panel
    EXPECT_EQ(about->getValue(), 0.0f);
    EXPECT_TRUE(host.automation().empty());
}

TEST_F(DualmiraEditorTest, OpeningAndClosingLeavesNothingBehind) {
    const long views = CView::instances();
    const long bitmaps = CBitmap::instances();
    for (int i = 0; i < 3; ++i) {
        open();
        EXPECT_EQ(effect().editorOpen, 1);
        close();
        EXPECT_EQ(effect().editorOpen, 0);
        EXPECT_EQ(CView::instances(), views);
        EXPECT_EQ(CBitmap::instances(), bitmaps) << "only the background stays";
    }
    host.dispatch(effMainsChanged, 0, 1);
    play(30, tone, silence);  // would store into a destroyed meter
    host.dispatch(effMainsChanged, 0, 0);
    host.dispatch(effEditIdle);
    EXPECT_EQ(CView::instances(), views);
}

TEST(DualmiraLibraryEditor, TheHostOpensIdlesAndClosesItThroughTheLibrary) {
    auto plugin = loadPlugin("Kiv_Dualmira");
    ASSERT_TRUE(plugin);
    EXPECT_TRUE(plugin->effect()->flags & effFlagsHasEditor);
    ERect* rect = nullptr;
    ASSERT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, 302) << "the background came from the library's own bitmaps";
    EXPECT_EQ(rect->bottom, 214);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plugin->dispatch(effEditOpen), 1);
        plugin->setParameter(kWidth, 0.25f * i);
        plugin->dispatch(effEditIdle);
        plugin->dispatch(effEditClose);
    }
    EXPECT_EQ(plugin->getParameter(kWidth), 0.5f);
    EXPECT_TRUE(plugin->automation().empty());
}

}  // namespace
