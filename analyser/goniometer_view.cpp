/*
 * Draws the trace history into an off-screen picture and copies that to the window. setPoints
 * shifts new traces into the history on the audio thread, while draw reads it and then sets
 * readyCount to let more in. Both draw and mouse make the off-screen context first if there is
 * none yet, as erasing and drawing go through it.
 */
#include "analyser/goniometer_view.h"

namespace {

constexpr CColor kNewestTrace = {0, 255, 0, 0};
constexpr CColor kHeldTrace = {65, 115, 65, 0};

// The colour of each history entry, newest first.
constexpr CColor kTraceColours[GoniometerView::kHistory] = {
    {0, 255, 0, 0},   {15, 240, 15, 0}, {28, 215, 28, 0}, {40, 190, 40, 0},
    {52, 165, 52, 0}, {60, 140, 60, 0}, {65, 115, 65, 0}, {65, 115, 65, 0},
};

}  // namespace

GoniometerView::GoniometerView(const CRect& rect, CControlListener* controlListener,
                               CBitmap* graticule, CBitmap* picture)
    : CControl(rect, controlListener, 0, nullptr), background(graticule), offscreen(picture) {
    const long width = background ? background->getWidth() : 0;
    const long height = background ? background->getHeight() : 0;
    drawRect = CRect(rect.left, rect.top, rect.left + width, rect.top + height);
    for (auto& entry : history) entry = nullptr;
    setMouseEnabled(true);
}

GoniometerView::~GoniometerView() = default;

void GoniometerView::makeOffscreenContext(CDrawContext* context) {
    // Drawn into the bitmap itself, so that the picture survives between draws.
    if (!offscreenContext && offscreen)
        offscreenContext = std::make_unique<COffscreenContext>(context, offscreen, true);
}

// Erasing paints the whole graticule over the traces; without a graticule the picture keeps them.
void GoniometerView::eraseOffscreen() {
    if (background && offscreenContext)
        background->draw(offscreenContext.get(),
                         CRect(0, 0, background->getWidth(), background->getHeight()));
}

// Needs offscreenContext, which draw has checked before calling.
void GoniometerView::drawTrace(const TracePoint* points, int count, const CColor& colour) {
    if (!points) return;  // history not filled yet
    if (count > kTracePoints) count = kTracePoints;
    offscreenContext->setFrameColor(colour);
    const TracePoint::Pixels first = points[0].load();
    offscreenContext->moveTo(CPoint(first.x + kCentreX, first.y + kCentreY));
    for (int i = 1; i < count; ++i) {
        const TracePoint::Pixels next = points[i].load();
        offscreenContext->lineTo(CPoint(next.x + kCentreX, next.y + kCentreY));
    }
}

void GoniometerView::draw(CDrawContext* context) {
    makeOffscreenContext(context);
    if (offscreenContext) {
        offscreenContext->setLineStyle(kLineSolid);
        offscreenContext->setLineWidth(1);
        offscreenContext->setFrameColor(kNewestTrace);
        const bool hold = holdMode == 1;
        if (!hold) eraseOffscreen();
        // In hold mode this is the only erase in draw. The flag starts at 1, so the first draw
        // puts the graticule into the picture.
        if (clearPending == 1) {
            eraseOffscreen();
            clearPending = 0;
        }
        const int count = pointCount;
        if (!hold) {
            // Oldest first, so that the brighter, newer lines lie on top.
            for (int i = kHistory - 1; i >= 0; --i) drawTrace(history[i], count, kTraceColours[i]);
        } else {
            // Nothing is erased: last draw's newest trace goes dark under the new one.
            drawTrace(history[1], count, kHeldTrace);
            drawTrace(history[0], count, kNewestTrace);
        }
        offscreenContext->copyFrom(context, drawRect, CPoint(0, 0));
    }
    // In hold mode setPoints counts this down, so after a draw it takes one more trace and then
    // leaves the history still until the next draw.
    readyCount = 1;
}

void GoniometerView::mouse(CDrawContext* context, CPoint& where) {
    (void)where;
    if (!mouseEnabled) return;
    // A click may come before the first draw has made the context.
    makeOffscreenContext(context);
    eraseOffscreen();
}
