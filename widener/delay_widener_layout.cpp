/*
 * Turns a row number into fixed panel rectangles and hands them to the general layout builders,
 * whose LayoutView is returned as it comes. The three row functions look their places up in one
 * constant table, while the end captions and the meter carry their own coordinates. Nothing here
 * changes state, so the calls may come in any order.
 */
#include "widener/delay_widener_layout.h"

#include "widener/delay_widener_effect.h"

namespace {

struct RowPlaces {
    CRect slider;
    CRect caption;
    // Shares the caption's left edge but lies 5 pixels below its top, 59 against 54 in row 0;
    // displayBack keeps the same distance.
    CPoint captionBack;
    CRect display;  // reaches beyond the 302 pixels of the frame, which clips it
    CPoint displayBack;
};

// Constant: the plug-ins' tables are built from it while their libraries load.
constexpr RowPlaces rows[kWidenerRows] = {
    {CRect(60, 52, 240, 77), CRect(2, 54, 42, 71), CPoint(2, 59), CRect(258, 54, 322, 71),
     CPoint(258, 59)},
    {CRect(60, 84, 240, 109), CRect(2, 86, 42, 103), CPoint(2, 91), CRect(258, 86, 322, 103),
     CPoint(258, 91)},
    {CRect(60, 116, 240, 141), CRect(2, 118, 42, 135), CPoint(2, 123), CRect(258, 118, 322, 135),
     CPoint(258, 123)},
};

// A row outside 0..2 gets row 0's places instead of reading past the table, so row 3 would land on
// the first slider.
const RowPlaces& placesOf(int row) {
    return rows[row >= 0 && row < kWidenerRows ? row : 0];
}

}  // namespace

LayoutView widenerEndCaption(bool mid, int word) {
    return mid ? layoutCaption(CRect(258, 24, 298, 41), word, kLeftText, CPoint(258, 27))
               : layoutCaption(CRect(2, 24, 42, 41), word, kRightText, CPoint(2, 27));
}

LayoutView widenerMeter(long litBitmap, long unlitBitmap) {
    return layoutMeter(CRect(60, 25, 242, 40), kWidenerMidSideMeter, litBitmap, unlitBitmap);
}

LayoutView widenerCaption(int row, int word, int follows) {
    const RowPlaces& places = placesOf(row);
    return layoutCaption(places.caption, word, kRightText, places.captionBack, follows);
}

LayoutView widenerSlider(int row, int parameter, long handleBitmap, float defaultValue) {
    return layoutSlider(placesOf(row).slider, parameter, handleBitmap, defaultValue);
}

LayoutView widenerValueDisplay(int row, int parameter, CParamDisplay::StringConvert convert,
                               int follows) {
    const RowPlaces& places = placesOf(row);
    return layoutValueDisplay(places.display, parameter, places.displayBack, convert, follows);
}
