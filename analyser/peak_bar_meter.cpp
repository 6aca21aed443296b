/*
 * Paints a level bar in layers: the kit's meter first, then the peak stretch and the hold mark
 * from a third bitmap. Each draw limits how far the marks drop from those last shown, orders and
 * clamps them, and stores the results for the next draw to start from.
 */
#include "analyser/peak_bar_meter.h"

#include "frame/formatters.h"

namespace {

// Marks below these are not drawn, and their values end at 0.
constexpr float kShownPeak = 0.0001f;
constexpr float kShownHold = 0.01f;
constexpr float kSilentValue = 0.00001f;

}  // namespace

// Members are initialised in the order the class declares them, which ledHeight relies on: it
// needs barHeight, and that needs barTop and barBottom.
PeakBarMeter::PeakBarMeter(const CRect& rect, CBitmap* onImage, CBitmap* offImage,
                           CBitmap* peakBitmap, long ledCount)
    : CVuMeter(rect, onImage, offImage, ledCount, kVertical),
      peakImage(peakBitmap),
      barLeft(static_cast<int32_t>(rect.left)),
      barTop(static_cast<int32_t>(rect.top)),
      barRight(static_cast<int32_t>(rect.right)),
      barBottom(static_cast<int32_t>(rect.bottom)),
      barHeight(static_cast<float>(barBottom - barTop)),
      ledHeight(barHeight / static_cast<float>(nbLed)) {
    // A null bitmap is accepted; the meter then paints no marks.
    if (peakImage) peakImage->remember();
}

PeakBarMeter::~PeakBarMeter() {
    if (peakImage) peakImage->forget();
}

void PeakBarMeter::reset() {
    peak = 0.0f;
    hold = 0.0f;
    setValue(0.0f);
    shownValueReset = true;
    // Were these left at the old marks, the next draw would let them fall from there instead of
    // starting empty.
    lastPeak = 0.0f;
    lastHold = 0.0f;
}

void PeakBarMeter::paintStretch(CDrawContext* context, int32_t top, int32_t bottom) {
    if (peakImage)
        peakImage->draw(context, CRect(barLeft, barTop + top, barRight, barTop + bottom),
                        CPoint(0, top));
}

void PeakBarMeter::draw(CDrawContext* context) {
    if (shownValueReset) {
        // Cleared before the bar is emptied, so a reset arriving during the draw sets it again and
        // is served by the next one.
        shownValueReset = false;
        shownValue = 0.0f;
    }
    CVuMeter::draw(context);

    float peakNow = peak;
    const float lastPeakShown = lastPeak;
    // With 0.8 last shown, a fall of 0.05 and a new peak of 0.3, the mark goes to 0.75.
    if (lastPeakShown > peakNow) peakNow = static_cast<float>(lastPeakShown - peakFall);

    const float valueGiven = value;
    float valueNow = valueGiven;
    if (valueNow > 1.0f) valueNow = 1.0f;
    if (!(valueNow >= 0.0f)) valueNow = 0.0f;  // not a number included

    // Keeps the peak at or above the value, so the stretch painted below never has its top under
    // its bottom.
    if (peakNow < valueNow) peakNow = valueNow;
    if (peakNow > 1.0f) peakNow = 1.0f;

    float holdNow = hold;
    const float lastHoldShown = lastHold;
    if (lastHoldShown > holdNow) holdNow = static_cast<float>(lastHoldShown - peakFall);
    if (holdNow < peakNow) holdNow = peakNow;
    if (holdNow > 1.0f) holdNow = 1.0f;

    if (peakNow < kShownPeak) peakNow = 0.0f;
    if (holdNow < kShownPeak) holdNow = 0.0f;

    // A tiny changing value keeps the meter redrawn while its marks are still falling.
    if (valueNow < kSilentValue && (peakNow > kShownHold || holdNow > kShownHold))
        valueNow = static_cast<float>(random.rand() / 32767.0 * 0.00001);

    peak = peakNow;
    hold = holdNow;
    // A NaN compares unequal to its replacement 0, so it is overwritten here too.
    if (valueNow != valueGiven) value = valueNow;

    const double height = barHeight;
    if (peakNow > kShownPeak) {
        // Rows count down from the top: at a height of 114, peak 0.75 and value 0.5 paint from row
        // 28 to row 57.
        const int32_t p = truncateToInt(height * (1.0 - peakNow));
        const int32_t v = truncateToInt(height * (1.0 - valueNow));
        paintStretch(context, p, v);
    }
    if (holdNow > kShownHold) {
        const int32_t h = truncateToInt(height * (1.0 - holdNow));
        const int32_t h2 = truncateToInt(height * (1.0 - holdNow) + 2.0 * ledHeight);
        paintStretch(context, h, h2);
    }
    lastPeak = peakNow;
    lastHold = holdNow;
}
