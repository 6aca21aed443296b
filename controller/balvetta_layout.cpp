/*
 * Lays out the controller's editor as constant tables: each view row joins a rectangle to a
 * parameter, meter or caption word and to the bitmaps or formatter it uses. Rows carry no
 * identifier of their own, so their order has to follow BalvettaEditorRow. The layout at the end
 * gathers the tables with their counts, so a change to a table reaches the editor and the artwork
 * generator alike.
 */
#include "controller/balvetta_layout.h"

#include "controller/balvetta_bitmaps.h"
#include "controller/balvetta_description.h"
#include "controller/balvetta_effect.h"
#include "frame/formatters.h"

namespace {

// In the order of BalvettaWord, since captions name a word by its index: kWordBalance is 6, which
// gives "balan".
const char* const balvettaWords[] = {"S",    "M",     "L",      "R",     "width",
                                     "gain", "balan", "stabil", "center"};

// The bitmaps that the views and the about entry name, each listed once; the background has its
// own field in the layout.
const long balvettaControlBitmaps[] = {
    kHandleBitmap,     kMeterOnBitmap,          kMeterOffBitmap,          kProcessButtonBitmap,
    kSwapButtonBitmap, kInvertLeftButtonBitmap, kInvertRightButtonBitmap, kAboutBitmap,
};

// Gives the five sliders the same handle and the same 0.5f; only the width row passes an offset,
// one pixel in y.
LayoutView slider(const CRect& rect, int parameter, const CPoint& handleOffset = CPoint(0, 0)) {
    return layoutSlider(rect, parameter, kHandleBitmap, 0.5f, handleOffset);
}

// Indexed by BalvettaEditorRow. The value displays reach beyond the 302 pixels of the
// frame, which clips them.
const LayoutView balvettaViews[kBalvettaEditorRows] = {
    layoutCaption(CRect(2, 25, 42, 42), kWordS, kRightText, CPoint(2, 28)),
    layoutCaption(CRect(258, 25, 298, 42), kWordM, kLeftText, CPoint(258, 28)),
    layoutCaption(CRect(2, 55, 42, 72), kWordWidth, kRightText, CPoint(2, 60)),
    layoutCaption(CRect(2, 86, 42, 103), kWordGain, kRightText, CPoint(2, 91)),
    layoutCaption(CRect(2, 118, 42, 135), kWordL, kRightText, CPoint(2, 123)),
    layoutCaption(CRect(258, 120, 298, 137), kWordR, kLeftText, CPoint(258, 123)),
    layoutCaption(CRect(2, 150, 42, 167), kWordBalance, kRightText, CPoint(2, 155)),
    layoutCaption(CRect(2, 181, 42, 198), kWordStability, kRightText, CPoint(2, 187)),
    layoutCaption(CRect(2, 212, 42, 229), kWordCenter, kRightText, CPoint(2, 219)),
    layoutMeter(CRect(60, 25, 242, 40), kMidSideMeter, kMeterOnBitmap, kMeterOffBitmap),
    slider(CRect(60, 52, 240, 78), kWidth, CPoint(0, 1)),
    layoutValueDisplay(CRect(258, 55, 322, 72), kWidth, CPoint(258, 60), percentToString),
    slider(CRect(60, 84, 240, 110), kGain),
    layoutValueDisplay(CRect(258, 86, 322, 103), kGain, CPoint(258, 91), decibelToString),
    layoutMeter(CRect(60, 121, 242, 136), kLeftRightMeter, kMeterOnBitmap, kMeterOffBitmap),
    slider(CRect(60, 148, 240, 174), kBalance),
    layoutValueDisplay(CRect(258, 150, 322, 167), kBalance, CPoint(258, 155), balanceToString),
    slider(CRect(60, 180, 240, 206), kStability),
    layoutValueDisplay(CRect(258, 181, 322, 198), kStability, CPoint(258, 187), balanceToString),
    slider(CRect(60, 212, 240, 238), kCenterPos),
    layoutValueDisplay(CRect(258, 212, 322, 229), kCenterPos, CPoint(258, 219), balanceToString),
    layoutButton(CRect(68, 247, 113, 261), kProcess, kProcessButtonBitmap, "PROCESS"),
    layoutButton(CRect(190, 247, 235, 261), kPhase, kSwapButtonBitmap, "SWAP"),
    layoutButton(CRect(122, 247, 147, 261), kInvertLeft, kInvertLeftButtonBitmap, "-L"),
    layoutButton(CRect(156, 247, 181, 261), kInvertRight, kInvertRightButtonBitmap, "-R"),
};

}  // namespace

// A template argument of labelToString below, so it has to be a named object with static storage.
const CaptionTable balvettaCaptions = captionTableOf(balvettaWords);

// The view count is the enum's last value, 25, which also sizes the array: a row too many does not
// compile, but a missing one is not reported as a wrong count. The bitmap count, 8, follows its
// table by itself.
const EditorLayout balvettaLayout = {
    302,
    311,
    kBackgroundBitmap,
    balvettaViews,
    kBalvettaEditorRows,
    kNumParams,
    balvettaControlBitmaps,
    sizeof balvettaControlBitmaps / sizeof balvettaControlBitmaps[0],
    false,
    labelToString<balvettaCaptions>,
    {CRect(70, 282, 225, 302), 10, kAboutBitmap, CPoint(0, 12), "Kiv Balvetta v 1.0"},
};
