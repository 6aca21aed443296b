// A view with a value: sliders, switches, displays and meters. The value may be set
// from any thread; the control redraws at the next update when it differs from the
// value it last drew.
#pragma once

#include "base/relaxed.h"
#include "kit/bitmap.h"
#include "kit/control_listener.h"
#include "kit/view.h"

class CControl : public CView {
  public:
    CControl(const CRect& size, CControlListener* listener = nullptr, long tag = 0,
             CBitmap* background = nullptr);
    ~CControl() override;

    virtual void setValue(float newValue) { value = newValue; }
    virtual float getValue() const { return value; }
    void setMin(float newMin) { vmin = newMin; }
    void setMax(float newMax) { vmax = newMax; }
    void setDefaultValue(float newDefault) { defaultValue = newDefault; }
    float getDefaultValue() const { return defaultValue; }
    // Holds the value to the range min .. max.
    void bounceValue();

    long getTag() const { return tag; }

    // A picture the control draws behind itself; the control holds a reference.
    void setBackground(CBitmap* bitmap);

    bool isDirty() const override;
    void setDirty(bool state = true) override;

  protected:
    // Tells the listener, if there is one, that the user changed the value.
    void notifyListener(CDrawContext* context);

    CControlListener* listener;
    long tag;
    Relaxed<float> value{0.0f};
    Relaxed<float> oldValue{0.0f};  // the value when last drawn
    Relaxed<float> defaultValue{0.5f};
    Relaxed<float> vmin{0.0f};
    Relaxed<float> vmax{1.0f};
    CBitmap* background = nullptr;
};
