/*
 * Draws a meter from two bitmaps split at the lit length. Each draw also moves the shown value one
 * step towards the current one, and isDirty stays true until they meet, so a falling bar keeps
 * being redrawn.
 */
#include "kit/vu_meter.h"

// At least one segment, because draw divides by the count.
CVuMeter::CVuMeter(const CRect& rect, CBitmap* on, CBitmap* off, long leds, long meterStyle)
    : CControl(rect), onBitmap(on), offBitmap(off), nbLed(leds > 0 ? leds : 1), style(meterStyle) {
    if (onBitmap) onBitmap->remember();
    if (offBitmap) offBitmap->remember();
}

CVuMeter::~CVuMeter() {
    if (onBitmap) onBitmap->forget();
    if (offBitmap) offBitmap->forget();
}

float CVuMeter::boundedValue() const {
    // Read once, as the audio thread may change it between the comparisons.
    const float v = value;
    if (v > vmax) return vmax;
    if (v >= vmin) return v;
    return vmin;  // below the range, or not a number
}

bool CVuMeter::isDirty() const {
    return CView::isDirty() || boundedValue() != shownValue;
}

void CVuMeter::draw(CDrawContext* context) {
    const float target = boundedValue();
    float shown = shownValue - decreaseValue;
    // A rise is shown at once. The negated test also takes the target when the difference is not a
    // number.
    if (!(shown >= target)) shown = target;
    shownValue = shown;

    const double range = vmax - vmin;
    const double share = range > 0.0 ? (shown - vmin) / range : 0.0;
    // Ten segments at a share of 0.46 give 5.1, cut to 5.
    long segments = static_cast<long>(nbLed * share + 0.5);
    if (segments > nbLed) segments = nbLed;
    if (segments < 0) segments = 0;

    CRect onRect = size;
    CRect offRect = size;
    CPoint onOffset(0, 0);
    CPoint offOffset(0, 0);
    if (style & kHorizontal) {
        const long lit = segments * size.width() / nbLed;
        onRect.right = onRect.left + lit;
        offRect.left += lit;
        offOffset(lit, 0);
    } else {
        const long lit = segments * size.height() / nbLed;
        offRect.bottom -= lit;
        onRect.top = onRect.bottom - lit;
        // The lit part shows the lower end of the on image.
        onOffset(0, size.height() - lit);
    }
    if (offBitmap && !offRect.isEmpty()) offBitmap->draw(context, offRect, offOffset);
    if (onBitmap && !onRect.isEmpty()) onBitmap->draw(context, onRect, onOffset);
}
