/*
 * Builds the constant tables that describe the enhancer's editor: caption words, control bitmaps,
 * button seats and drawing rows. The rows draw on the seats, bitmaps and words, and spatioraLayout
 * joins them with the panel's size and the function that turns a label into its caption. Later
 * definitions use earlier ones, so their order in the file matters.
 */
#include "enhancer/spatiora_layout.h"

#include "enhancer/spatiora_bitmaps.h"
#include "enhancer/spatiora_description.h"
#include "frame/formatters.h"
#include "widener/delay_widener_layout.h"

namespace {

// Indexed by SpatioraWord, so both must keep the same order: kWordEmph is 4 and finds "emph".
const char* const spatioraWords[] = {"S", "M", "depth", "freq", "emph", "width"};

const long spatioraControlBitmaps[] = {
    kHandleBitmap,      kMeterOnBitmap,    kMeterOffBitmap, kProcessButtonBitmap,
    kPhaseButtonBitmap, kModeSwitchBitmap, kAboutBitmap,
};

// The button row: one rectangle of a button's size at (70, 151), 120 pixels further for
// the phase button, 60 back for the mode switch.
const CRect processSeat(70, 151, 115, 165);
// The shift works on a copy, as processSeat is const and must stay in place. The left edge goes
// from 70 to 190 here, then back to 130 for the mode switch, midway between the two buttons.
const CRect phaseSeat = CRect(processSeat).offset(120, 0);
const CRect modeSeat = CRect(phaseSeat).offset(-60, 0);

// The mode switch, with the word its seat carries.
LayoutView modeSwitch() {
    LayoutView view = layoutOwnView(modeSeat, kMode, kModeSwitchBitmap);
    view.caption = "MODE";
    return view;
}

// Indexed by SpatioraEditorRow.
const LayoutView spatioraViews[kSpatioraEditorRows] = {
    widenerMeter(kMeterOnBitmap, kMeterOffBitmap),
    widenerEndCaption(false, kWordS),
    widenerEndCaption(true, kWordM),
    widenerSlider(0, kWidth, kHandleBitmap, 0.0f),
    widenerValueDisplay(0, kWidth, percentToString),
    widenerCaption(0, kWordDepth),
    widenerSlider(1, kBaseFreq, kHandleBitmap, 0.5f),
    widenerValueDisplay(1, kBaseFreq, frequencyToString),
    widenerCaption(1, kWordFreq),
    widenerSlider(2, kEmphasis, kHandleBitmap, 0.0f),
    widenerValueDisplay(2, kEmphasis, percentToString, kMode),
    widenerCaption(2, kWordEmph, kMode),
    layoutButton(processSeat, kProcess, kProcessButtonBitmap, "PROCESS"),
    layoutButton(phaseSeat, kPhase, kPhaseButtonBitmap, "PHASE"),
    modeSwitch(),
};

}  // namespace

const CaptionTable spatioraCaptions = captionTableOf(spatioraWords);

const EditorLayout spatioraLayout = {
    kWidenerEditorWidth,
    kWidenerEditorHeight,
    kBackgroundBitmap,
    spatioraViews,
    kSpatioraEditorRows,
    kNumParams,
    spatioraControlBitmaps,
    sizeof spatioraControlBitmaps / sizeof spatioraControlBitmaps[0],
    false,
    labelToString<spatioraCaptions>,
    {CRect(70, 184, 225, 204), 7, kAboutBitmap, CPoint(0, 16), "Kiv Spatiora v 1.0"},
};
