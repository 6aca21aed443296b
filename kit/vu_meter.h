// A bar meter of LED segments: the on image up to the value (rounded to whole segments)
// and the off image for the rest, horizontally from the left or vertically from the
// bottom. A falling value drops by at most the decrease step per redraw. The value and
// the step may be set from the audio thread.
#pragma once

#include "kit/control.h"
#include "kit/control_styles.h"

class CVuMeter : public CControl {
  public:
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, long nbLed,
             long style = kVertical);
    ~CVuMeter() override;

    void draw(CDrawContext* context) override;
    bool isDirty() const override;

    void setDecreaseStepValue(float step) { decreaseValue = step; }
    float getDecreaseStepValue() const { return decreaseValue; }
    // The value the meter showed at its last redraw.
    float getShownValue() const { return shownValue; }

  protected:
    // The value held to min .. max.
    float boundedValue() const;

    CBitmap* onBitmap;
    CBitmap* offBitmap;
    long nbLed;
    long style;
    Relaxed<float> decreaseValue{0.1f};
    float shownValue = 0.0f;
};
