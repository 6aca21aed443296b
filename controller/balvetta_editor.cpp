/*
 * Picks what the editor's displays show: width and gain come from the effect's working values, the
 * rest from the stored parameters.
 */
#include "controller/balvetta_editor.h"

#include "controller/balvetta_layout.h"

BalvettaEditor::BalvettaEditor(BalvettaEffect* effect)
    : LayoutEditor(effect, balvettaLayout), balvetta(effect) {}

float BalvettaEditor::displayedValue(VstInt32 parameter) const {
    switch (parameter) {
        case kWidth:
            return 2.0f * balvetta->getWidthFactor();
        case kGain:
            return balvetta->getGainFactor();
        default:
            return balvetta->getParameter(parameter);
    }
}
