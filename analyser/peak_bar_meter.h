// The analyser's vertical level bar: the kit's LED bar for the mean level, with the
// stretch from the bar's top up to the block peak and a two-LED mark at the held peak
// painted over it from a third bitmap. Values are in bar units (the square root of an
// amplitude, 1.0 at full scale); peak and hold marks fall by at most peakFall per redraw.
#pragma once

#include <cstdint>

#include "analyser/random_numbers.h"
#include "base/relaxed.h"
#include "kit/vu_meter.h"

class PeakBarMeter final : public CVuMeter {
  public:
    // The meter holds a reference on each bitmap; ledCount LEDs over the height.
    PeakBarMeter(const CRect& size, CBitmap* onImage, CBitmap* offImage, CBitmap* peakImage,
                 long ledCount);
    ~PeakBarMeter() override;

    void draw(CDrawContext* context) override;

    // Any thread.
    void setPeakFall(float value) { peakFall = value; }
    void setPeak(float value) { peak = value; }
    void setHold(float value) { hold = value; }
    // An empty bar without marks at the next draw.
    void reset();

    float getPeak() const { return peak; }
    float getHold() const { return hold; }

  private:
    // Paints the peak image over the rows from top to bottom (bar-relative).
    void paintStretch(CDrawContext* context, int32_t top, int32_t bottom);

    CBitmap* peakImage;
    Relaxed<float> peakFall{0.0f};
    Relaxed<float> peak{0.0f};
    Relaxed<float> hold{0.0f};
    Relaxed<float> lastPeak{0.0f};
    Relaxed<float> lastHold{0.0f};
    // The kit's shown value belongs to its draw; a reset from another thread asks the
    // next draw to start the bar from empty.
    Relaxed<bool> shownValueReset{false};
    int32_t barLeft, barTop, barRight, barBottom;
    float barHeight;
    float ledHeight;
    RandomNumbers random;
};
