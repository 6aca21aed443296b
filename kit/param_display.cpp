/*
 * Turns the control's value into text and draws it over a bitmap piece or a black rectangle. The
 * setters only store a setting and mark the display dirty, so the change shows at a later draw.
 * Drawing and getText share textOf and so give the same text for the same value.
 */
#include "kit/param_display.h"

#include <cstdio>
#include <cstring>

CParamDisplay::CParamDisplay(const CRect& rect, CBitmap* backgroundBitmap)
    : CControl(rect, nullptr, 0, backgroundBitmap) {}

void CParamDisplay::setFont(CFont newFont) {
    font = newFont;
    setDirty();
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign align) {
    horiAlign = align;
    setDirty();
}

void CParamDisplay::setBackOffset(const CPoint& offset) {
    backOffset = offset;
    setDirty();
}

void CParamDisplay::setStringConvert(StringConvert convert) {
    stringConvert = convert;
    setDirty();
}

void CParamDisplay::textOf(float shownValue, char (&text)[256]) const {
    // A converter that writes nothing thus leaves an empty string. Without a converter, 0.5
    // becomes "0.50".
    std::memset(text, 0, sizeof text);
    if (stringConvert)
        stringConvert(shownValue, text);
    else
        std::snprintf(text, sizeof text, "%2.2f", shownValue);
    // Ends the text even if the converter filled the whole buffer.
    text[sizeof text - 1] = 0;
}

void CParamDisplay::draw(CDrawContext* context) {
    if (background) {
        background->draw(context, size, backOffset);
    } else {
        context->setFillColor(kBlackCColor);
        context->fillRect(size);
    }
    char text[256];
    textOf(value, text);
    context->setFont(font);
    context->setFontColor(fontColor);
    context->drawString(text, size, false, horiAlign);
}
