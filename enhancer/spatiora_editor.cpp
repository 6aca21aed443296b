/*
 * Adapts the table-driven editor to the mode: showsSideGain decides both the emphasis slider's
 * number and its caption, so the two change together.
 */
#include "enhancer/spatiora_editor.h"

#include "enhancer/spatiora_layout.h"

SpatioraEditor::SpatioraEditor(SpatioraEffect* effect)
    : LayoutEditor(effect, spatioraLayout), spatiora(effect) {}

bool SpatioraEditor::showsSideGain() const {
    return spatioraMode(spatiora->getParameter(kMode)) == 0;
}

float SpatioraEditor::displayedValue(VstInt32 parameter) const {
    switch (parameter) {
        case kWidth:
            return spatiora->getParameter(kWidth);
        case kEmphasis: {
            const float emphasis = spatiora->displayValue(kEmphasis);
            // Mode 0 shows the gain that the effect computes as e * 3 + 1: 0.5 is shown as 2.5.
            return showsSideGain() ? static_cast<float>(1.0 + 3.0 * emphasis) : emphasis;
        }
        default:
            return spatiora->displayValue(parameter);
    }
}

float SpatioraEditor::captionWord(const LayoutView& caption) const {
    if (caption.follows != kMode) return LayoutEditor::captionWord(caption);
    return showsSideGain() ? kWordWidth : kWordEmph;
}

CControl* SpatioraEditor::makeOwnView(const LayoutView& view) {
    if (view.index != kMode) return nullptr;
    // Passing kNumModes as the state count keeps the values set by presses within 0 to 2.
    return new CycleSwitch(view.rect, this, view.index, bitmap(view.bitmaps[0]), kNumModes);
}
