// The enhancer's editor opened in process on the headless window, with the views found
// by their place in the editor's drawing order.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enhancer/spatiora_bitmaps.h"
#include "enhancer/spatiora_editor.h"
#include "enhancer/spatiora_instance.h"
#include "tools/snapshot/editor_session.h"

// The about panel comes after every row of the layout.
constexpr int kSpatioraAboutRow = kSpatioraEditorRows;

class SpatioraEditorTest : public testing::Test {
  protected:
    SpatioraEffect& effect() { return static_cast<SpatioraEffect&>(host.effect()); }
    SpatioraEditor& editor() { return static_cast<SpatioraEditor&>(*effect().getEditor()); }
    void open() { session = std::make_unique<EditorSession>(host); }
    void close() { session.reset(); }

    template <class View>
    View* view(int row) {
        View* found = dynamic_cast<View*>(session->frame().getView(row));
        EXPECT_NE(found, nullptr) << "row " << row;
        return found;
    }
    float valueOf(int row) { return view<CControl>(row)->getValue(); }
    std::string textOf(int row) {
        char text[256];
        view<CParamDisplay>(row)->getText(text);
        return text;
    }
    CPoint centreOf(int row) {
        const CRect rect = view<CView>(row)->getViewSize();
        return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // Grabs a slider's handle in the middle and drags it to x in steps.
    void dragSlider(int row, long x, long buttons = kLButton, int steps = 12) {
        auto* slider = view<CHorizontalSlider>(row);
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
    const bool bitmapsSelected = (setResourceModule(&spatioraBitmaps), true);
    InProcessHost host{makeSpatioraEffect};
    std::unique_ptr<EditorSession> session;
    int frame = 0;
};
