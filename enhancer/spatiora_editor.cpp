#include "enhancer/spatiora_editor.h"

#include "frame/captions.h"
#include "frame/formatters.h"

namespace {

constexpr long kProcessButtonBitmap = 137;
constexpr long kPhaseButtonBitmap = 138;
constexpr long kModeSwitchBitmap = 139;
constexpr long kAboutBitmap = 140;
constexpr long kModeStates = kNumModes;

// Words of the enhancer's caption table.
enum SpatioraWord { kWordS, kWordM, kWordDepth, kWordFreq, kWordEmph, kWordWidth };

const long spatioraControlBitmaps[] = {
    DelayWidenerEditor::kHandleBitmap,
    DelayWidenerEditor::kMeterOnBitmap,
    DelayWidenerEditor::kMeterOffBitmap,
    kProcessButtonBitmap,
    kPhaseButtonBitmap,
    kModeSwitchBitmap,
    kAboutBitmap,
};

// The button row: one rectangle of a button's size at (70, 151), 120 pixels further for
// the phase button, 60 back for the mode switch.
const CRect processSeat(70, 151, 115, 165);
const CRect phaseSeat = CRect(processSeat).offset(120, 0);
const CRect modeSeat = CRect(phaseSeat).offset(-60, 0);

// Indexed by SpatioraEditorRow. The value displays reach beyond the 302 pixels of the
// frame, which clips them.
const WidenerView spatioraViews[kSpatioraEditorRows] = {
    widenerMeter(CRect(60, 25, 242, 40)),
    widenerCaption(CRect(2, 24, 42, 41), kWordS, kRightText, CPoint(2, 27)),
    widenerCaption(CRect(258, 24, 298, 41), kWordM, kLeftText, CPoint(258, 27)),
    widenerSlider(CRect(60, 52, 240, 77), kWidth, 0.0f),
    widenerValueDisplay(CRect(258, 54, 322, 71), kWidth, CPoint(258, 59), percentToString),
    widenerCaption(CRect(2, 54, 42, 71), kWordDepth, kRightText, CPoint(2, 59)),
    widenerSlider(CRect(60, 84, 240, 109), kBaseFreq, 0.5f),
    widenerValueDisplay(CRect(258, 86, 322, 103), kBaseFreq, CPoint(258, 91), frequencyToString),
    widenerCaption(CRect(2, 86, 42, 103), kWordFreq, kRightText, CPoint(2, 91)),
    widenerSlider(CRect(60, 116, 240, 141), kEmphasis, 0.0f),
    widenerValueDisplay(CRect(258, 118, 322, 135), kEmphasis, CPoint(258, 123), percentToString,
                        kMode),
    widenerCaption(CRect(2, 118, 42, 135), kWordEmph, kRightText, CPoint(2, 123), kMode),
    widenerButton(processSeat, kProcess, kProcessButtonBitmap),
    widenerButton(phaseSeat, kPhase, kPhaseButtonBitmap),
    widenerOwnControl(modeSeat, kMode, kModeSwitchBitmap),
};

const DelayWidenerLayout spatioraLayout = {
    spatioraViews,
    kSpatioraEditorRows,
    kNumParams,
    spatioraControlBitmaps,
    sizeof spatioraControlBitmaps / sizeof spatioraControlBitmaps[0],
    labelToString<spatioraCaptions>,
    {CRect(70, 184, 225, 204), SpatioraEditor::kAboutTag, kAboutBitmap, CPoint(0, 16),
     "Kiv Spatiora v 1.0"},
};

}  // namespace

SpatioraEditor::SpatioraEditor(SpatioraEffect* effect)
    : DelayWidenerEditor(effect, spatioraLayout), spatiora(effect) {}

bool SpatioraEditor::showsSideGain() const {
    return spatioraMode(spatiora->getParameter(kMode)) == 0;
}

float SpatioraEditor::displayedValue(VstInt32 parameter) const {
    switch (parameter) {
        case kWidth:
            return spatiora->getParameter(kWidth);
        case kEmphasis: {
            const float emphasis = spatiora->displayValue(kEmphasis);
            return showsSideGain() ? static_cast<float>(1.0 + 3.0 * emphasis) : emphasis;
        }
        default:
            return spatiora->displayValue(parameter);
    }
}

float SpatioraEditor::captionWord(const WidenerView& caption) const {
    if (caption.follows != kMode) return DelayWidenerEditor::captionWord(caption);
    return showsSideGain() ? kWordWidth : kWordEmph;
}

CControl* SpatioraEditor::makeOwnControl(const WidenerView& view, CBitmap* bitmap) {
    if (view.index != kMode) return nullptr;
    return new CycleSwitch(view.rect, this, view.index, bitmap, kModeStates);
}
