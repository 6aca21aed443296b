#include "msstereo/dualmira_editor.h"

#include "frame/captions.h"
#include "frame/formatters.h"

namespace {

constexpr long kProcessButtonBitmap = 137;
constexpr long kPhaseButtonBitmap = 138;
constexpr long kAboutBitmap = 139;

// Words of the M-S plug-in's caption table.
enum DualmiraWord { kWordS, kWordM, kWordDepth, kWordFreq, kWordEmph };

const long dualmiraControlBitmaps[] = {
    DelayWidenerEditor::kHandleBitmap,
    DelayWidenerEditor::kMeterOnBitmap,
    DelayWidenerEditor::kMeterOffBitmap,
    kProcessButtonBitmap,
    kPhaseButtonBitmap,
    kAboutBitmap,
};

// Indexed by DualmiraEditorRow. The value displays reach beyond the 302 pixels of the
// frame, which clips them.
const WidenerView dualmiraViews[kDualmiraEditorRows] = {
    widenerCaption(CRect(2, 24, 42, 41), kWordS, kRightText, CPoint(2, 27)),
    widenerCaption(CRect(258, 24, 298, 41), kWordM, kLeftText, CPoint(258, 27)),
    widenerCaption(CRect(2, 54, 42, 71), kWordDepth, kRightText, CPoint(2, 59)),
    widenerCaption(CRect(2, 86, 42, 103), kWordFreq, kRightText, CPoint(2, 91)),
    widenerCaption(CRect(2, 118, 42, 135), kWordEmph, kRightText, CPoint(2, 123)),
    widenerMeter(CRect(60, 25, 242, 40)),
    widenerSlider(CRect(60, 52, 240, 77), kWidth, 0.5f),
    widenerValueDisplay(CRect(258, 54, 322, 71), kWidth, CPoint(258, 59), percentToString),
    widenerSlider(CRect(60, 84, 240, 109), kBaseFreq, 0.5f),
    widenerValueDisplay(CRect(258, 86, 322, 103), kBaseFreq, CPoint(258, 91), frequencyToString),
    widenerSlider(CRect(60, 116, 240, 141), kEmphasis, 0.5f),
    widenerValueDisplay(CRect(258, 118, 322, 135), kEmphasis, CPoint(258, 123), percentToString),
    widenerButton(CRect(90, 151, 135, 165), kProcess, kProcessButtonBitmap),
    widenerButton(CRect(170, 151, 215, 165), kPhase, kPhaseButtonBitmap),
};

const DelayWidenerLayout dualmiraLayout = {
    dualmiraViews,
    kDualmiraEditorRows,
    kNumParams,
    dualmiraControlBitmaps,
    sizeof dualmiraControlBitmaps / sizeof dualmiraControlBitmaps[0],
    labelToString<dualmiraCaptions>,
    {CRect(70, 182, 225, 202), DualmiraEditor::kAboutTag, kAboutBitmap, CPoint(0, 12),
     "Kiv Dualmira v 1.0"},
};

}  // namespace

DualmiraEditor::DualmiraEditor(DualmiraEffect* effect)
    : DelayWidenerEditor(effect, dualmiraLayout), dualmira(effect) {}

// The width as stored, the base frequency in Hz, the emphasis as stored.
float DualmiraEditor::displayedValue(VstInt32 parameter) const {
    return parameter == kWidth ? dualmira->getParameter(kWidth) : dualmira->displayValue(parameter);
}
