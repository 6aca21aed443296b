/*
 * Builds the rows of an editor's layout table and finds a row again. Each builder starts from the
 * defaults of place and overwrites just the fields its kind of view needs, so a row can be written
 * as one call. The rows come back by value, but the texts and converters in them are plain
 * pointers that must stay valid as long as the row is used.
 */
#include "frame/editor_layout.h"

namespace {

// The initialiser goes by position, so a change to the order of LayoutView's fields must be
// repeated here. A follows of -1 ties the row to no other parameter, and the travel starts at the
// rectangle's left edge.
LayoutView place(LayoutKind kind, const CRect& rect, int index) {
    return LayoutView{kind,      rect, index,     -1,        CPoint(0, 0),    CPoint(0, 0),
                      rect.left, 0.0f, {0, 0, 0}, kLeftText, kSmallBlackText, nullptr,
                      nullptr};
}

}  // namespace

LayoutView layoutCaption(const CRect& rect, int word, CHoriTxtAlign align, const CPoint& backOffset,
                         int follows) {
    LayoutView view = place(LayoutKind::kCaption, rect, word);
    view.align = align;
    view.backOffset = backOffset;
    view.follows = follows;
    return view;
}

LayoutView layoutValueDisplay(const CRect& rect, int parameter, const CPoint& backOffset,
                              CParamDisplay::StringConvert convert, int follows) {
    LayoutView view = place(LayoutKind::kValueDisplay, rect, parameter);
    view.backOffset = backOffset;
    view.convert = convert;
    view.follows = follows;
    return view;
}

LayoutView layoutMeter(const CRect& rect, int meter, long litBitmap, long unlitBitmap) {
    LayoutView view = place(LayoutKind::kMeter, rect, meter);
    view.bitmaps[0] = litBitmap;
    view.bitmaps[1] = unlitBitmap;
    return view;
}

// The background behind the handle is the piece under the slider's own rectangle.
LayoutView layoutSlider(const CRect& rect, int parameter, long handleBitmap, float defaultValue,
                        const CPoint& handleOffset) {
    LayoutView view = place(LayoutKind::kSlider, rect, parameter);
    view.backOffset = CPoint(rect.left, rect.top);
    view.handleOffset = handleOffset;
    view.bitmaps[0] = handleBitmap;
    view.defaultValue = defaultValue;
    return view;
}

LayoutView layoutButton(const CRect& rect, int parameter, long bitmap, const char* caption) {
    LayoutView view = place(LayoutKind::kButton, rect, parameter);
    view.bitmaps[0] = bitmap;
    view.caption = caption;
    return view;
}

LayoutView layoutOwnView(const CRect& rect, int parameter, long bitmap, long secondBitmap,
                         long thirdBitmap) {
    LayoutView view = place(LayoutKind::kOwnView, rect, parameter);
    view.bitmaps[0] = bitmap;
    view.bitmaps[1] = secondBitmap;
    view.bitmaps[2] = thirdBitmap;
    return view;
}

// Kind and index must both match, because the same number can be a parameter in one row and a
// caption's word in another. Where several rows match, the one drawn first is found.
int layoutRowOf(const EditorLayout& layout, LayoutKind kind, int index) {
    for (int row = 0; row < layout.viewCount; ++row)
        if (layout.views[row].kind == kind && layout.views[row].index == index) return row;
    return -1;
}
