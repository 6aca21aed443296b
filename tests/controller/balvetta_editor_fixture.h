// The controller's editor opened in process on the headless window, with the views
// found by their place in the editor's drawing order.
#pragma once

#include "controller/balvetta_bitmaps.h"
#include "controller/balvetta_editor.h"
#include "controller/balvetta_editor.h"
#include "tests/support/editor_fixture.h"

// The views in the order open adds them (1 is the first).
enum BalvettaView {
    kCaptionS = 1,
    kCaptionM,
    kCaptionWidth,
    kCaptionGain,
    kCaptionL,
    kCaptionR,
    kCaptionBalance,
    kCaptionStability,
    kCaptionCenter,
    kMidSideMeterView,
    kWidthSlider,
    kWidthDisplay,
    kGainSlider,
    kGainDisplay,
    kLeftRightMeterView,
    kBalanceSlider,
    kBalanceDisplay,
    kStabilitySlider,
    kStabilityDisplay,
    kCenterPosSlider,
    kCenterPosDisplay,
    kProcessButton,
    kSwapButton,
    kInvertLeftButton,
    kInvertRightButton,
    kAboutPanel,
    kViewCount = kAboutPanel
};

inline AudioEffect* createBalvetta(audioMasterCallback audioMaster) {
    return new BalvettaEffectWithEditor(audioMaster);
}

class BalvettaEditorTest : public EditorFixture<BalvettaEffect> {
  protected:
    BalvettaEditorTest() : EditorFixture(balvettaBitmaps, createBalvetta, 1) {}
};
