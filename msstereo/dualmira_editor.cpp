#include "msstereo/dualmira_editor.h"

#include "msstereo/dualmira_layout.h"

DualmiraEditor::DualmiraEditor(DualmiraEffect* effect)
    : LayoutEditor(effect, dualmiraLayout), dualmira(effect) {}

// The width as stored, the base frequency in Hz, the emphasis as stored.
float DualmiraEditor::displayedValue(VstInt32 parameter) const {
    return parameter == kWidth ? dualmira->getParameter(kWidth) : dualmira->displayValue(parameter);
}
