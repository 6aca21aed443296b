// The controller's editor as a person and a host use it, beyond what every plug-in's editor
// does (tests/plugins): its captions and display texts, drags that step and Shift drags,
// the about panel over changes from the host, and its two meters.
#include <cmath>

#include "tests/controller/balvetta_editor_fixture.h"
#include "tests/support/test_host.h"
#include "tests/support/test_signals.h"

namespace {

// Each test opens the editor over a live effect and works it from two sides: open, click and
// dragSlider act as the user, while setParameter and dispatch on host act as the host. Results are
// read back by layout row, valueOf giving a control's value and textOf a display's text. A drag
// must show up in host.automation(), whereas changes made by the host must leave it empty. Where
// redrawing is the point, whole pictures from session->screen() are compared.
TEST_F(BalvettaEditorTest, ShowsTheFactoryProgramAndItsCaptions) {
    open();
    const char* captions[] = {"S", "M", "width", "gain", "L", "R", "balan", "stabil", "center"};
    // The nine captions sit on consecutive rows from kBalvettaSCaptionRow, in the order of the
    // array, so reordering those rows means reordering this list.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(textOf(kBalvettaSCaptionRow + i), captions[i]);
    EXPECT_EQ(textOf(kBalvettaWidthDisplayRow), "100%");
    EXPECT_EQ(textOf(kBalvettaGainDisplayRow), "0 dB");
    for (int number :
         {kBalvettaBalanceDisplayRow, kBalvettaStabilityDisplayRow, kBalvettaCenterPosDisplayRow})
        EXPECT_EQ(textOf(number), "C");
    EXPECT_EQ(valueOf(kBalvettaProcessButtonRow), 1.0f);
    for (int number :
         {kBalvettaSwapButtonRow, kBalvettaInvertLeftButtonRow, kBalvettaInvertRightButtonRow})
        EXPECT_EQ(valueOf(number), 0.0f);
    EXPECT_EQ(valueOf(kBalvettaMidSideMeterRow), 0.5f);
    EXPECT_EQ(valueOf(kBalvettaLeftRightMeterRow), 0.5f);
    EXPECT_EQ(effect().editorOpen, 1);
}

TEST_F(BalvettaEditorTest, TheDisplayFollowsEveryStepOfADrag) {
    open();
    dragSlider(kBalvettaBalanceSliderRow, 150 - 20, kLButton,
               20);  // 20 pixels to the left of the middle
    const float value = valueOf(kBalvettaBalanceSliderRow);
    // Leftward travel raises the value, with 158 pixels for the whole range: 20 pixels give 0.5 +
    // 0.1266 = 0.6266. The drag is made in 20 steps, and each must send its own automation.
    EXPECT_NEAR(value, 0.5f + 20.0f / 158.0f, 1e-6f);
    char expected[16];
    balanceToString(value, expected);
    EXPECT_EQ(textOf(kBalvettaBalanceDisplayRow), expected);
    EXPECT_EQ(host.automation().size(), 20u);
}

TEST_F(BalvettaEditorTest, ShiftMakesTheDragTenTimesFiner) {
    open();
    dragSlider(kBalvettaGainSliderRow, 150 + 15, kLButton | kShift, 15);
    // Without Shift, 15 pixels to the right would lower the value by 15/158, about 0.095; a tenth
    // of that leaves the gain near 0.4905.
    EXPECT_NEAR(effect().getParameter(kGain), 0.5f - 15.0f / 1580.0f, 1e-6f);
}

TEST_F(BalvettaEditorTest, ClosingThePanelRedrawsEverythingThatChangedMeanwhile) {
    open();
    click(CPoint(147, 292));
    host.effect().setParameter(kWidth, 0.25f);  // the host changes a value under the panel
    session->idle();
    const RgbImage underPanel = session->screen();
    click(CPoint(150, 150));  // inside the panel
    EXPECT_EQ(view<AboutView>(aboutRow())->getValue(), 0.0f);
    EXPECT_EQ(session->frame().getModalView(), nullptr);
    EXPECT_TRUE(host.automation().empty());
    const RgbImage afterwards = session->screen();

    // The same state drawn by a fresh editor.
    close();
    open();
    // A fresh editor has nothing stale on it, so equal pictures mean that no area the panel
    // covered was left undrawn, the changed width included.
    EXPECT_TRUE(afterwards == session->screen());
    EXPECT_FALSE(underPanel == session->screen());
    EXPECT_EQ(textOf(kBalvettaWidthDisplayRow), "25%");
}

TEST_F(BalvettaEditorTest, ChangesWhileClosedShowAtTheNextOpen) {
    open();
    close();
    EXPECT_EQ(effect().editorOpen, 0);
    host.effect().setParameter(kGain, 0.75f);
    host.effect().setParameter(kStability, 0.25f);
    host.effect().setParameter(kInvertRight, 1.0f);
    open();
    EXPECT_EQ(valueOf(kBalvettaGainSliderRow), 0.75f);
    // The nominal gain is (0.75 - 0.5) * 1.2 * 20 = 6 dB, but the float falls just short of it and
    // the text drops the fraction.
    EXPECT_EQ(textOf(kBalvettaGainDisplayRow), "5 dB")
        << "20 log10 of the float gain truncates to 5";
    EXPECT_EQ(valueOf(kBalvettaStabilitySliderRow), 0.25f);
    EXPECT_EQ(textOf(kBalvettaStabilityDisplayRow), "R25");
    EXPECT_EQ(valueOf(kBalvettaInvertRightButtonRow), 1.0f);
}

TEST_F(BalvettaEditorTest, SetProgramFromTheHostUpdatesEveryControl) {
    // Program 3 with values of its own, made as a host would.
    host.dispatch(effSetProgram, 0, 3);
    // Every value but the last differs from the factory program's, so a control that the program
    // change skipped would still show its old value.
    const float values[kNumParams] = {1.0f, 0.25f, 0.75f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    for (int i = 0; i < kNumParams; ++i) host.effect().setParameter(i, values[i]);
    host.dispatch(effSetProgram, 0, 0);
    open();
    EXPECT_EQ(textOf(kBalvettaWidthDisplayRow), "100%");
    host.dispatch(effSetProgram, 0, 3);
    const int controls[kNumParams] = {
        kBalvettaWidthSliderRow,     kBalvettaGainSliderRow,       kBalvettaBalanceSliderRow,
        kBalvettaStabilitySliderRow, kBalvettaCenterPosSliderRow,  kBalvettaProcessButtonRow,
        kBalvettaSwapButtonRow,      kBalvettaInvertLeftButtonRow, kBalvettaInvertRightButtonRow};
    for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(valueOf(controls[i]), values[i]) << i;
    // Width is shown as the square of twice the value: 1.0 gives 400%, 0.5 gives 100%.
    EXPECT_EQ(textOf(kBalvettaWidthDisplayRow), "400%");
    EXPECT_EQ(textOf(kBalvettaGainDisplayRow), "-6 dB");
    EXPECT_EQ(textOf(kBalvettaBalanceDisplayRow), "L25");
    EXPECT_EQ(textOf(kBalvettaStabilityDisplayRow), "R50");
    EXPECT_EQ(textOf(kBalvettaCenterPosDisplayRow), "L50");
    EXPECT_TRUE(host.automation().empty()) << "host changes are not sent back";
}

// The mid/side meter is tested with every plug-in's meters; the left/right meter is the
// controller's own.
TEST_F(BalvettaEditorTest, TheLeftRightMeterShowsTheBalanceLatencyBlocksLater) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    ASSERT_EQ(effect().latencyBlocks, 20) << "the host reports no latency";
    play(81, tone, tone);
    EXPECT_NEAR(valueOf(kBalvettaLeftRightMeterRow), 0.5f, 1e-6f) << "mono: the centre";
    play(80, tone, silence);
    EXPECT_EQ(valueOf(kBalvettaLeftRightMeterRow), 0.0f) << "left only: the L end";
}

TEST_F(BalvettaEditorTest, SuspendCentresTheLeftRightMeterAndResumeLeavesItAlone) {
    host.dispatch(effMainsChanged, 0, 1);
    open();
    // Unequal channels move the meter off the centre first; otherwise the check after suspend
    // would pass without suspend doing anything.
    play(100, tone, otherTone);
    auto* lower = view<CVuMeter>(kBalvettaLeftRightMeterRow);
    ASSERT_NE(lower->getValue(), 0.5f);
    lower->setDecreaseStepValue(0.25f);
    host.dispatch(effMainsChanged, 0, 0);
    EXPECT_EQ(lower->getValue(), 0.5f);
    EXPECT_EQ(lower->getDecreaseStepValue(), 0.25f) << "its fall stays as it was";
    // A value planted by hand, with no audio played afterwards, so that any write by resume would
    // show.
    lower->setValue(0.9f);
    host.dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(lower->getValue(), 0.9f) << "resume leaves the lower meter alone";
}

}  // namespace
