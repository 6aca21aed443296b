/*
 * Fills the constant tables the editor is laid out from: one view per row, the label words, the
 * bitmap ids and the window's own settings. The small helpers start from a shared layout function
 * and overwrite only the fields that differ here. The tables are tied together by position alone,
 * so the entries must keep the order of the header's enums.
 */
#include "analyser/lumaphase_layout.h"

#include "analyser/lumaphase_bitmaps.h"
#include "analyser/lumaphase_description.h"
#include "frame/formatters.h"

namespace {

// Indexed by LumaphaseWord, so a word added or moved here needs the same change in that enum.
const char* const lumaphaseWords[] = {"L", "S", "R", "M", "level"};

// Every bitmap is held for the editor's whole life; the graticule first, as the editor
// reports a missing one.
const long lumaphaseBitmapIds[] = {
    kGraticuleBitmap,        kLevelHandleBitmap, kAutoButtonBitmap, kHoldButtonBitmap,
    kStereoModeButtonBitmap, kMeter1LitBitmap,   kMeter2LitBitmap,  kMeter1UnlitBitmap,
    kMeter2UnlitBitmap,      kMeter1PeakBitmap,  kMeter2PeakBitmap, kAboutBitmap,
};

// The same 60, 60, 60 as kLabelColour; if they differed, a channel label would change shade once
// processing had set it back from red.
constexpr CColor kCaptionGrey = {60, 60, 60, 0};
constexpr DisplayText kLabelText = {kNormalFontVerySmall, kCaptionGrey};

LayoutView label(const CRect& rect, int word, CHoriTxtAlign align, const CPoint& backOffset) {
    LayoutView view = layoutCaption(rect, word, align, backOffset);
    view.text = kLabelText;
    return view;
}

// A readout of no parameter: processing gives it its value.
LayoutView readout(const CRect& rect, const CPoint& backOffset) {
    LayoutView view = layoutValueDisplay(rect, -1, backOffset, decibelNumberToString);
    view.align = kCenterText;
    return view;
}

LayoutView levelSlider() {
    LayoutView view = layoutSlider(CRect(261, 21, 283, 136), kLevel, kLevelHandleBitmap, 0.12f);
    view.kind = LayoutKind::kVerticalSlider;
    view.backOffset = CPoint(261, 22);  // one row below the slider's top
    view.travelStart = 22;
    return view;
}

// Its top row, 135, overlaps the last row of the slider, which ends at 136; coming later in
// drawing order, the readout lies on top.
LayoutView levelDisplay() {
    LayoutView view =
        layoutValueDisplay(CRect(256, 135, 288, 147), kLevel, CPoint(256, 135), decibelToString);
    view.align = kCenterText;
    return view;
}

// Indexed by LumaphaseEditorRow. The goniometer copies its picture to (63, 16, 239, 175).
const LayoutView lumaphaseViews[kLumaphaseEditorRows] = {
    layoutOwnView(CRect(63, 16, 236, 174), -1, kGraticuleBitmap),
    layoutOwnView(CRect(15, 29, 20, 143), -1, kMeter1LitBitmap, kMeter1UnlitBitmap,
                  kMeter1PeakBitmap),
    layoutOwnView(CRect(43, 29, 48, 143), -1, kMeter2LitBitmap, kMeter2UnlitBitmap,
                  kMeter2PeakBitmap),
    levelSlider(),
    levelDisplay(),
    label(CRect(13, 11, 21, 18), kWordLeft, kLeftText, CPoint(6, 15)),
    label(CRect(41, 11, 49, 18), kWordRight, kRightText, CPoint(47, 22)),
    readout(CRect(36, 149, 52, 159), CPoint(38, 151)),
    readout(CRect(9, 149, 25, 159), CPoint(10, 151)),
    label(CRect(254, 11, 287, 18), kWordLevel, kCenterText, CPoint(256, 15)),
    layoutButton(CRect(256, 150, 287, 160), kAuto, kAutoButtonBitmap, "AUTO"),
    layoutButton(CRect(256, 164, 287, 174), kHold, kHoldButtonBitmap, "HOLD"),
    layoutButton(CRect(14, 164, 48, 174), kStereoMode, kStereoModeButtonBitmap, "LR SM"),
};

}  // namespace

// The header's extern declaration gives this const external linkage; without it the name would be
// private to this file.
const CaptionTable lumaphaseCaptions = captionTableOf(lumaphaseWords);

// The bitmap count follows its array, but the row count comes from the enum: a row too many fails
// to compile, while a missing one leaves a blank view at the end.
const EditorLayout lumaphaseLayout = {
    302,
    214,
    kBackgroundBitmap,
    lumaphaseViews,
    kLumaphaseEditorRows,
    kNumParams,
    lumaphaseBitmapIds,
    sizeof lumaphaseBitmapIds / sizeof lumaphaseBitmapIds[0],
    true,
    labelToString<lumaphaseCaptions>,
    {CRect(70, 182, 225, 202), 5, kAboutBitmap, CPoint(0, 12), "Kiv Lumaphase v 1.0"},
};
