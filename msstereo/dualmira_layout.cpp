/*
 * Sets out the M-S plug-in's captions, meter, sliders, value displays and buttons as one constant
 * table, which dualmiraLayout passes on with the panel's size, its bitmaps and the about box. Each
 * slider's row is followed by a display row for the same parameter.
 */
#include "msstereo/dualmira_layout.h"

#include "frame/formatters.h"
#include "msstereo/dualmira_bitmaps.h"
#include "msstereo/dualmira_description.h"
#include "widener/delay_widener_layout.h"

namespace {

// Kept in the order of DualmiraWord, whose values stand for these entries: kWordDepth is 2, the
// place of "depth".
const char* const dualmiraWords[] = {"S", "M", "depth", "freq", "emph"};

const long dualmiraControlBitmaps[] = {
    kHandleBitmap,        kMeterOnBitmap,     kMeterOffBitmap,
    kProcessButtonBitmap, kPhaseButtonBitmap, kAboutBitmap,
};

// Indexed by DualmiraEditorRow.
const LayoutView dualmiraViews[kDualmiraEditorRows] = {
    widenerEndCaption(false, kWordS),
    widenerEndCaption(true, kWordM),
    widenerCaption(0, kWordDepth),
    widenerCaption(1, kWordFreq),
    widenerCaption(2, kWordEmph),
    widenerMeter(kMeterOnBitmap, kMeterOffBitmap),
    widenerSlider(0, kWidth, kHandleBitmap, 0.5f),
    widenerValueDisplay(0, kWidth, percentToString),
    widenerSlider(1, kBaseFreq, kHandleBitmap, 0.5f),
    widenerValueDisplay(1, kBaseFreq, frequencyToString),
    widenerSlider(2, kEmphasis, kHandleBitmap, 0.5f),
    widenerValueDisplay(2, kEmphasis, percentToString),
    layoutButton(CRect(90, 151, 135, 165), kProcess, kProcessButtonBitmap, "PROCESS"),
    layoutButton(CRect(170, 151, 215, 165), kPhase, kPhaseButtonBitmap, "PHASE"),
};

}  // namespace

const CaptionTable dualmiraCaptions = captionTableOf(dualmiraWords);

// The row count is the last value of DualmiraEditorRow, 14; the bitmap count, 6, comes from the
// array itself and follows any change to it.
const EditorLayout dualmiraLayout = {
    kWidenerEditorWidth,
    kWidenerEditorHeight,
    kBackgroundBitmap,
    dualmiraViews,
    kDualmiraEditorRows,
    kNumParams,
    dualmiraControlBitmaps,
    sizeof dualmiraControlBitmaps / sizeof dualmiraControlBitmaps[0],
    false,
    labelToString<dualmiraCaptions>,
    {CRect(70, 182, 225, 202), 6, kAboutBitmap, CPoint(0, 12), "Kiv Dualmira v 1.0"},
};
