// A text display of a value: a piece of a bitmap behind it, then the value as text,
// through a conversion function or as "%2.2f" without one.
#pragma once

#include "kit/control.h"
#include "kit/font.h"

class CParamDisplay final : public CControl {
  public:
    // Writes the text of value into a cleared 256-byte buffer.
    typedef void (*StringConvert)(float value, char* string);

    // Without a background bitmap the display fills its rectangle with black.
    CParamDisplay(const CRect& size, CBitmap* background = nullptr);

    void draw(CDrawContext* context) override;

    void setFont(CFont newFont);
    // Any thread may change the colour; the display redraws at the next update.
    void setFontColor(const CColor& color) {
        if (fontColor.load() == color) return;
        fontColor = color;
        setDirty();
    }
    CColor getFontColor() const { return fontColor; }
    void setHoriAlign(CHoriTxtAlign align);
    // The point of the background bitmap drawn at the display's top-left corner.
    void setBackOffset(const CPoint& offset);
    void setStringConvert(StringConvert convert);

    // The text the display shows for its current value.
    void getText(char (&text)[256]) const { textOf(value, text); }

  protected:
    void textOf(float shownValue, char (&text)[256]) const;

    CFont font = kNormalFontSmall;
    Relaxed<CColor> fontColor{kWhiteCColor};
    CHoriTxtAlign horiAlign = kCenterText;
    CPoint backOffset;
    StringConvert stringConvert = nullptr;
};
