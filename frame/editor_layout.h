// An editor's layout as data: its size, its bitmaps and its views in drawing order (later
// views lie over earlier ones). The editor builds its views from it (LayoutEditor), the
// artwork generator draws the background they sit on from it, and the tests check the
// editor's views against it.
#pragma once

#include "kit/vstgui.h"

enum class LayoutKind {
    kCaption,         // a word of the editor's caption table, in a text display
    kValueDisplay,    // a value's text in a text display
    kMeter,           // a horizontal centre-zero bar meter that processing feeds
    kSlider,          // a horizontal slider of a parameter
    kVerticalSlider,  // a vertical slider of a parameter
    kButton,          // an on/off switch of a parameter
    kOwnView,         // a view the plug-in's editor makes itself
};

// The font and colour of a text display.
struct DisplayText {
    CFont font;
    CColor colour;
};

constexpr DisplayText kSmallBlackText = {kNormalFontSmall, kBlackCColor};

struct LayoutView {
    LayoutKind kind;
    CRect rect;
    // The parameter the view edits or shows (its tag), a caption's word, a meter's number
    // (EditorMeters) or an own view's parameter; -1 for none.
    int index;
    // Another parameter whose change refreshes the view (a text that depends on it), or -1.
    int follows;
    // Displays and sliders: the point of the background painted at their corner.
    CPoint backOffset;
    // Sliders: where the handle sits across the travel, and the first handle position; the
    // last is the end of the rectangle less the handle.
    CPoint handleOffset;
    long travelStart;
    // Sliders: the value an Alt-click sets. Displays of no parameter: the value shown.
    float defaultValue;
    // Buttons: their image. Sliders: the handle. Meters: the lit bar, then the unlit bar.
    // Own views: the images they take. 0 where there is none.
    long bitmaps[3];
    CHoriTxtAlign align;
    DisplayText text;
    CParamDisplay::StringConvert convert;  // value displays: the text of the value
    const char* caption;                   // buttons and switches: the word on their seat
};

LayoutView layoutCaption(const CRect& rect, int word, CHoriTxtAlign align, const CPoint& backOffset,
                         int follows = -1);
LayoutView layoutValueDisplay(const CRect& rect, int parameter, const CPoint& backOffset,
                              CParamDisplay::StringConvert convert, int follows = -1);
LayoutView layoutMeter(const CRect& rect, int meter, long litBitmap, long unlitBitmap);
LayoutView layoutSlider(const CRect& rect, int parameter, long handleBitmap, float defaultValue,
                        const CPoint& handleOffset = CPoint(0, 0));
LayoutView layoutButton(const CRect& rect, int parameter, long bitmap, const char* caption);
LayoutView layoutOwnView(const CRect& rect, int parameter, long bitmap, long secondBitmap = 0,
                         long thirdBitmap = 0);

// The about panel, added after every view of the table, centred in the editor.
struct LayoutAbout {
    CRect hotZone;  // along the title strip
    long tag;       // beyond the parameters, so valueChanged ignores the panel
    long bitmap;
    CPoint textOffset;
    const char* productLine;
};

struct EditorLayout {
    long width;
    long height;
    long background;
    const LayoutView* views;
    int viewCount;
    // Controls whose tag is below it edit a parameter; valueChanged ignores the others.
    int parameterCount;
    // The bitmaps the views use, loaded besides the background: while the editor is open,
    // or for the editor's whole life where bitmapsWithEditor is set.
    const long* bitmaps;
    int bitmapCount;
    bool bitmapsWithEditor;
    CParamDisplay::StringConvert captionToString;
    LayoutAbout about;
};

// The first row of a kind bound to index (a parameter, word or meter), or -1.
int layoutRowOf(const EditorLayout& layout, LayoutKind kind, int index);
