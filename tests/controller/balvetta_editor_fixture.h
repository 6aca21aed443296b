// The controller's editor opened in process on the headless window, with the views
// found by their place in the editor's drawing order.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controller/balvetta_bitmaps.h"
#include "controller/balvetta_editor.h"
#include "controller/balvetta_effect_with_editor.h"
#include "tools/snapshot/editor_session.h"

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

class BalvettaEditorTest : public testing::Test {
  protected:
    BalvettaEffect& effect() { return static_cast<BalvettaEffect&>(host.effect()); }
    void open() { session = std::make_unique<EditorSession>(host); }
    void close() { session.reset(); }

    template <class View>
    View* view(int number) {
        View* found = dynamic_cast<View*>(session->frame().getView(number - 1));
        EXPECT_NE(found, nullptr) << "view " << number;
        return found;
    }
    float valueOf(int number) { return view<CControl>(number)->getValue(); }
    std::string textOf(int number) {
        char text[256];
        view<CParamDisplay>(number)->getText(text);
        return text;
    }
    // Grabs a slider's handle in the middle and drags it to x in steps.
    void dragSlider(int number, long x, long buttons = kLButton, int steps = 12) {
        auto* slider = view<CHorizontalSlider>(number);
        const CRect handle = slider->handleRect(slider->getValue());
        const CPoint from((handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2);
        session->window().drag(
            from, buttons, HeadlessWindow::straightPath(from, CPoint(x, from.v), steps, buttons));
    }
    void click(const CPoint& where, long buttons = kLButton) {
        session->window().click(where, buttons);
    }
    // Runs blocks of 256 frames of a signal through the effect.
    void play(int blocks, float (*left)(int), float (*right)(int)) {
        std::vector<float> l(256 * blocks), r(256 * blocks);
        for (int i = 0; i < 256 * blocks; ++i) {
            l[i] = left(frame + i);
            r[i] = right(frame + i);
        }
        frame += 256 * blocks;
        host.process(l, r, 256);
    }

    // The library's bitmaps, selected before the editor loads its background.
    const bool bitmapsSelected = (setResourceModule(&balvettaBitmaps), true);
    InProcessHost host{createBalvetta};
    std::unique_ptr<EditorSession> session;
    int frame = 0;
};
