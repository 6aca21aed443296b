// What every plug-in's editor does for a person and a host alike, row by row of its layout:
// switches and sliders reach the effect and the host, values travel from the host to the
// controls, the about panel blocks the controls and sends nothing, the meters show what
// processing measured when the host plays it, and opening and closing leave nothing
// behind. Each plug-in's own texts and views are tested beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/plugins/pack_plugins.h"
#include "tests/support/plugin_editor.h"
#include "tests/support/test_host.h"
#include "tests/support/test_signals.h"

namespace {

class PluginEditorTest : public testing::TestWithParam<const Plugin*>, public PluginEditor {
  protected:
    PluginEditorTest() : PluginEditor(*GetParam()) {}

    AudioEffect& effect() { return host.effect(); }
    std::vector<float> parameters() {
        std::vector<float> values;
        for (int i = 0; i < layout().parameterCount; ++i)
            values.push_back(effect().getParameter(i));
        return values;
    }
    // The rows of controls that edit a parameter.
    std::vector<int> controlRows() const {
        std::vector<int> rows;
        for (int row = 0; row < layout().viewCount; ++row) {
            const LayoutView& placed = layout().views[row];
            const bool control =
                placed.kind == LayoutKind::kSlider || placed.kind == LayoutKind::kVerticalSlider ||
                placed.kind == LayoutKind::kButton || placed.kind == LayoutKind::kOwnView;
            if (control && placed.index >= 0) rows.push_back(row);
        }
        return rows;
    }
    std::vector<int> sliderRows() const {
        std::vector<int> rows = rowsOf(LayoutKind::kSlider);
        for (int row : rowsOf(LayoutKind::kVerticalSlider)) rows.push_back(row);
        return rows;
    }
    int parameterOf(int row) const { return layout().views[row].index; }
    void expectControlsShowTheEffect() {
        for (int row : controlRows())
            EXPECT_EQ(valueOf(row), effect().getParameter(parameterOf(row))) << "row " << row;
    }
};

TEST_P(PluginEditorTest, OpeningAndClosingLeavesNothingBehind) {
    const long views = CView::instances();
    const long bitmaps = CBitmap::instances();  // the ones held for the editor's whole life
    for (int i = 0; i < 1000; ++i) {
        open();
        if (i % 100 == 0) {
            EXPECT_EQ(CView::instances(), views + layout().viewCount + 1);
            click(centreOf(aboutRow()));  // closing with the panel shown leaves nothing either
        }
        close();
        ASSERT_EQ(CView::instances(), views) << "after close " << i;
        ASSERT_EQ(CBitmap::instances(), bitmaps) << "after close " << i;
    }
    open();
    EXPECT_EQ(view<AboutView>(aboutRow())->getValue(), 0.0f) << "every open starts hidden";
}

TEST_P(PluginEditorTest, OpeningTwiceWithoutClosingLeavesOneEditor) {
    const long views = CView::instances();
    const long bitmaps = CBitmap::instances();
    host.dispatch(effEditOpen);
    host.dispatch(effEditOpen);  // a host that forgot it had opened the editor
    EXPECT_EQ(CView::instances(), views + layout().viewCount + 1);
    host.dispatch(effEditClose);
    EXPECT_EQ(CView::instances(), views);
    EXPECT_EQ(CBitmap::instances(), bitmaps);
}

TEST_P(PluginEditorTest, SwitchesToggleWithEitherButtonAndTellTheHost) {
    open();
    for (int row : rowsOf(LayoutKind::kButton)) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        host.clearAutomation();
        const int parameter = parameterOf(row);
        const float initial = effect().getParameter(parameter);
        const float toggled = initial >= 0.5f ? 0.0f : 1.0f;
        EXPECT_EQ(valueOf(row), initial);
        click(centreOf(row), kLButton);
        EXPECT_EQ(effect().getParameter(parameter), toggled);
        EXPECT_EQ(valueOf(row), toggled);
        click(centreOf(row), kRButton);
        EXPECT_EQ(effect().getParameter(parameter), initial >= 0.5f ? 1.0f : 0.0f);
        ASSERT_EQ(host.automation().size(), 2u);
        EXPECT_EQ(host.automation()[0].index, parameter);
        EXPECT_EQ(host.automation()[0].value, toggled);
        EXPECT_EQ(host.automation()[1].index, parameter);
        EXPECT_EQ(host.automation()[1].value, initial >= 0.5f ? 1.0f : 0.0f);
    }
}

// The texts a slider's display shows at the ends of its travel, where the plug-in has one.
struct DisplayEnds {
    const Plugin* plugin;
    int parameter;
    int setParameter;  // set to setValue before the drags, or -1
    float setValue;
    const char* atOne;   // the handle at the start of the travel: value 1
    const char* atZero;  // at its end: value 0
};

const DisplayEnds displayEnds[] = {
    {&balvettaPlugin, 0, -1, 0, "400%", "0%"},      {&balvettaPlugin, 1, -1, 0, "12 dB", "-12 dB"},
    {&balvettaPlugin, 2, -1, 0, "L50", "R50"},      {&balvettaPlugin, 3, -1, 0, "L50", "R50"},
    {&balvettaPlugin, 4, -1, 0, "L50", "R50"},      {&spatioraPlugin, 0, -1, 0, "100%", "0%"},
    {&spatioraPlugin, 1, -1, 0, "1.0kHz", "20Hz"},  {&spatioraPlugin, 2, 5, 0.0f, "400%", "100%"},
    {&spatioraPlugin, 2, 5, 2.0f, "100%", "0%"},    {&dualmiraPlugin, 0, -1, 0, "100%", "0%"},
    {&dualmiraPlugin, 1, -1, 0, "1.0kHz", "20Hz"},  {&dualmiraPlugin, 2, -1, 0, "100%", "0%"},
    {&lumaphasePlugin, 0, -1, 0, "30 dB", "-6 dB"},
};

TEST_P(PluginEditorTest, SlidersDragToTheirEndsAndAltClicksSetTheirDefaults) {
    for (const DisplayEnds& ends : displayEnds) {
        if (ends.plugin != &plugin()) continue;
        SCOPED_TRACE(testing::Message() << "parameter " << ends.parameter);
        if (ends.setParameter >= 0) effect().setParameter(ends.setParameter, ends.setValue);
        effect().setParameter(ends.parameter, 0.5f);
        const int row = layoutRowOf(layout(), LayoutKind::kSlider, ends.parameter) >= 0
                            ? layoutRowOf(layout(), LayoutKind::kSlider, ends.parameter)
                            : layoutRowOf(layout(), LayoutKind::kVerticalSlider, ends.parameter);
        const int display = layoutRowOf(layout(), LayoutKind::kValueDisplay, ends.parameter);
        ASSERT_GE(row, 0);
        ASSERT_GE(display, 0);
        open();
        // A little beyond the start of the travel (value 1) and beyond its end (value 0).
        const LayoutView& placed = layout().views[row];
        const long travelEnd =
            placed.kind == LayoutKind::kSlider ? placed.rect.right : placed.rect.bottom;
        for (const auto& end :
             {std::pair<long, float>{placed.travelStart - 20, 1.0f}, {travelEnd + 20, 0.0f}}) {
            host.clearAutomation();
            const float before = valueOf(row);
            dragSlider(row, end.first);
            EXPECT_EQ(valueOf(row), end.second);
            EXPECT_EQ(effect().getParameter(ends.parameter), end.second);
            const std::vector<Automation>& sent = host.automation();
            ASSERT_GE(sent.size(), 5u) << "one message per step of the drag";
            float last = before;
            for (const Automation& a : sent) {
                EXPECT_EQ(a.index, ends.parameter);
                EXPECT_NE(a.value, last);
                last = a.value;
            }
            EXPECT_EQ(sent.back().value, end.second);
            EXPECT_EQ(textOf(display), end.second == 1.0f ? ends.atOne : ends.atZero);
        }
        host.clearAutomation();
        click(centreOf(row), kLButton | kAlt);
        const float defaultValue = placed.defaultValue;
        EXPECT_EQ(effect().getParameter(ends.parameter), defaultValue);
        ASSERT_EQ(host.automation().size(), 1u);
        EXPECT_EQ(host.automation()[0].index, ends.parameter);
        EXPECT_EQ(host.automation()[0].value, defaultValue);
        close();
    }
}

// Every slider of every plug-in has its ends tested above.
TEST_P(PluginEditorTest, EverySliderHasItsEndsInTheTable) {
    for (int row : sliderRows()) {
        bool listed = false;
        for (const DisplayEnds& ends : displayEnds)
            listed = listed || (ends.plugin == &plugin() && ends.parameter == parameterOf(row));
        EXPECT_TRUE(listed) << "row " << row;
    }
}

TEST_P(PluginEditorTest, TheAboutPanelBlocksTheControlsAndSendsNothing) {
    open();
    const CPoint title = centreOf(aboutRow());
    click(title);
    auto* about = view<AboutView>(aboutRow());
    EXPECT_EQ(about->getValue(), 1.0f);
    EXPECT_EQ(session->frame().getModalView(), about);
    // Presses on every control outside the panel, an Alt-click on every slider, the title
    // again: nothing changes.
    const std::vector<float> before = parameters();
    for (int row : controlRows()) {
        const CPoint centre = centreOf(row);
        if (centre.isInside(about->getViewSize())) continue;
        click(centre, kLButton);
        click(centre, kLButton | kAlt);
    }
    click(title);
    EXPECT_EQ(parameters(), before);
    EXPECT_EQ(about->getValue(), 1.0f);
    // A press inside the panel hides it.
    const CRect panel = about->getViewSize();
    click(CPoint((panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2));
    EXPECT_EQ(about->getValue(), 0.0f);
    EXPECT_EQ(session->frame().getModalView(), nullptr);
    EXPECT_TRUE(host.automation().empty()) << "the panel sends nothing to the host";
}

// A value for every parameter that differs from the one it has.
void changeEveryParameter(AudioEffect& effect, int count) {
    for (int i = 0; i < count; ++i)
        effect.setParameter(i, effect.getParameter(i) >= 0.5f ? 0.25f : 0.75f);
}

TEST_P(PluginEditorTest, ChangesWhileClosedShowAtTheNextOpen) {
    open();
    close();
    changeEveryParameter(effect(), layout().parameterCount);
    open();
    expectControlsShowTheEffect();
}

TEST_P(PluginEditorTest, AProgramFromTheHostBringsEveryControlUpToIt) {
    // Program 3 with values of its own, made as a host would.
    host.dispatch(effSetProgram, 0, 3);
    changeEveryParameter(effect(), layout().parameterCount);
    const std::vector<float> third = parameters();
    host.dispatch(effSetProgram, 0, 0);
    open();
    expectControlsShowTheEffect();
    host.dispatch(effSetProgram, 0, 3);
    EXPECT_EQ(parameters(), third);
    expectControlsShowTheEffect();
    EXPECT_TRUE(host.automation().empty()) << "host changes are not sent back";
}

TEST_P(PluginEditorTest, ClosedEditorsAreLeftAloneByProcessingAndTheHost) {
    open();
    close();
    const long views = CView::instances();
    host.dispatch(effMainsChanged, 0, 1);
    play(30, tone, silence);  // would store into destroyed views
    effect().setParameter(0, 0.1f);
    host.dispatch(effMainsChanged, 0, 0);
    host.dispatch(effEditIdle);
    EXPECT_EQ(CView::instances(), views);
    EXPECT_EQ(effect().getParameter(0), 0.1f);
}

TEST_P(PluginEditorTest, TheHostOpensIdlesAndClosesItThroughTheLibrary) {
    auto library = loadPlugin(plugin().library);
    ASSERT_TRUE(library);
    EXPECT_TRUE(library->effect()->flags & effFlagsHasEditor);
    ERect* rect = nullptr;
    ASSERT_EQ(library->dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, layout().width) << "the background came from the library's own bitmaps";
    EXPECT_EQ(rect->bottom, layout().height);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(library->dispatch(effEditOpen), 1);
        library->setParameter(0, 0.25f * i);
        library->dispatch(effEditIdle);
        library->dispatch(effEditClose);
    }
    EXPECT_EQ(library->getParameter(0), 0.5f);
    EXPECT_TRUE(library->automation().empty());
}

INSTANTIATE_TEST_SUITE_P(Pack, PluginEditorTest, testing::ValuesIn(packPlugins),
                         libraryOf<testing::TestParamInfo<const Plugin*>>);

// The plug-ins with centre-zero meters that processing feeds: meter 0 shows mid against
// side.
class MeterEditorTest : public PluginEditorTest {
  protected:
    int midSideRow() const { return layoutRowOf(layout(), LayoutKind::kMeter, 0); }
};

const Plugin* const meterPlugins[] = {&spatioraPlugin, &balvettaPlugin, &dualmiraPlugin};

TEST_P(MeterEditorTest, TheMeterShowsTheMeasurementLatencyBlocksLater) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    // The host reports no latency: the display lags 20 blocks.
    play(20, tone, tone);
    EXPECT_EQ(valueOf(midSideRow()), 0.5f) << "the ring still hands the silence before";
    play(1, tone, tone);
    EXPECT_GT(valueOf(midSideRow()), 0.5f);
    play(100, tone, tone);
    EXPECT_EQ(valueOf(midSideRow()), 1.0f) << "mono: the M end";
}

TEST_P(MeterEditorTest, SuspendAndResumeCentreTheMeter) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    play(30, tone, tone);
    auto* meter = view<CVuMeter>(midSideRow());
    ASSERT_NE(meter->getValue(), 0.5f);
    host.dispatch(effMainsChanged, 0, 0);
    EXPECT_EQ(meter->getValue(), 0.5f);
    EXPECT_EQ(meter->getDecreaseStepValue(), 1.0f) << "falls to the centre at once";
    meter->setValue(0.9f);
    host.dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(meter->getValue(), 0.5f);
    EXPECT_EQ(meter->getDecreaseStepValue(), 0.5f);
}

// A meter at rest shows exactly the background it sits on, which holds its unlit bar.
TEST_P(MeterEditorTest, SilenceLightsNoBar) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    play(40, silence, silence);
    idle();
    const RgbImage screen = session->screen();
    const LibraryBitmap background(layout().background);
    for (int row : rowsOf(LayoutKind::kMeter)) {
        const CRect rect = layout().views[row].rect;
        for (long y = rect.top; y < rect.bottom; ++y)
            for (long x = rect.left; x < rect.right; ++x) {
                const uint8_t* shown = screen.at(static_cast<int>(x), static_cast<int>(y));
                const uint32_t pixel = background.pixel(x, y);
                const uint8_t expected[] = {static_cast<uint8_t>(pixel >> 16),
                                            static_cast<uint8_t>(pixel >> 8),
                                            static_cast<uint8_t>(pixel)};
                ASSERT_EQ(std::memcmp(shown, expected, 3), 0) << x << ", " << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Pack, MeterEditorTest, testing::ValuesIn(meterPlugins),
                         libraryOf<testing::TestParamInfo<const Plugin*>>);

}  // namespace
