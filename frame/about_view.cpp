/*
 * Draws the about panel and its centred text lines while the control's value is not 0. The base
 * class paints first, so the text lies over its picture, and one band rectangle then steps down
 * the panel from line to line. The table gives the spacing, font and colour of each line, and its
 * null text is replaced by the product line the view was given.
 */
#include "frame/about_view.h"

#include <cstdio>

#include "kit/draw_context.h"

const char* const aboutCopyrightLine = "Copyright (c) Kiv. All rights reserved.";
const char* const aboutWebAddress = "www.kiv.example";
const char* const aboutTechnologyLine = "VST PlugIn Technology by Steinberg";

namespace {

constexpr CColor kPanelText = {45, 45, 120, 0};
constexpr CColor kCreditText = {60, 60, 60, 0};
constexpr long kLineHeight = 15;

struct AboutLine {
    long movedDown;    // before the line is drawn
    const char* text;  // null: the product line
    CFont font;
    CColor color;
};

const AboutLine aboutLines[] = {
    {0, nullptr, kNormalFontSmall, kPanelText},
    {18, aboutCopyrightLine, kNormalFontSmall, kPanelText},
    {18, aboutWebAddress, kNormalFontSmall, kPanelText},
    {26, aboutTechnologyLine, kNormalFontVerySmall, kCreditText},
};

}  // namespace

// The product pointer is kept, not copied, so its text must outlive the view.
AboutView::AboutView(const CRect& hotZone, CControlListener* controlListener, long controlTag,
                     CBitmap* panel, const CRect& displayRect, const CPoint& bitmapOffset,
                     const CPoint& firstLineOffset, const char* product)
    : CSplashScreen(hotZone, controlListener, controlTag, panel, displayRect, bitmapOffset),
      textOffset(firstLineOffset),
      productLine(product) {}

AboutView::~AboutView() = default;

void AboutView::draw(CDrawContext* context) {
    if (value.load() == 0.0f) return;
    CSplashScreen::draw(context);
    CRect band(0, 0, size.width(), kLineHeight);
    band.offset(toDisplay.left + textOffset.h, toDisplay.top + textOffset.v);
    for (const AboutLine& line : aboutLines) {
        // The moves add up: the lines start 0, 18, 36 and 62 below the first position.
        band.offset(0, line.movedDown);
        char text[128];
        // Text beyond 127 characters is cut to fit the buffer, and a null product line draws as
        // empty text.
        std::snprintf(text, sizeof text, "%s",
                      line.text ? line.text : (productLine ? productLine : ""));
        context->setFont(line.font);
        context->setFontColor(line.color);
        context->drawString(text, band, false, kCenterText);
    }
}
