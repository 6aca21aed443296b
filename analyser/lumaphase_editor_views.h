// The views an open analyser editor gives its effect: the effect's view interface over
// the editor's goniometer, bar meters, held-peak readouts and channel labels. The editor
// attaches its views in open, before the effect may reach them, and the effect reaches
// them only while the editor is open.
#pragma once

#include "analyser/goniometer_view.h"
#include "analyser/lumaphase_views.h"
#include "analyser/peak_bar_meter.h"
#include "kit/param_display.h"

class GoniometerLink : public GoniometerScreen {
  public:
    GoniometerView* view = nullptr;

    void setPoints(const TracePoint* points, int count) override { view->setPoints(points, count); }
    void setHoldMode(float value) override { view->setHoldMode(value); }
    void setValue(float value) override { view->setValue(value); }
    int readyCount() const override { return view->readyCount; }
    void clearOnNextDraw() override { view->clearOnNextDraw(); }
};

class MeterLink : public LevelMeterScreen {
  public:
    PeakBarMeter* view = nullptr;

    void setPeak(float value) override { view->setPeak(value); }
    void setHold(float value) override { view->setHold(value); }
    void setValue(float value) override { view->setValue(value); }
    void reset() override { view->reset(); }
};

class ReadoutLink : public PeakReadout {
  public:
    CParamDisplay* view = nullptr;

    void setValue(float value) override { view->setValue(value); }
};

class LabelLink : public ChannelLabel {
  public:
    CParamDisplay* view = nullptr;

    void setFontColor(ViewColour colour) override {
        view->setFontColor(CColor{colour.red, colour.green, colour.blue, 0});
    }
};

class LumaphaseEditorViews : public LumaphaseViews {
  public:
    // A goniometer without its graticule, or a meter without its lit bitmap, is left out:
    // it could show nothing.
    GoniometerScreen* goniometer() override { return hasGoniometer ? &screenLink : nullptr; }
    LevelMeterScreen* meter(int index) override {
        return isMeter(index) && hasMeter[index] ? &meterLinks[index] : nullptr;
    }
    PeakReadout* heldPeakReadout(int index) override {
        return isMeter(index) && readoutLinks[index].view ? &readoutLinks[index] : nullptr;
    }
    ChannelLabel* channelLabel(int index) override {
        return isMeter(index) && labelLinks[index].view ? &labelLinks[index] : nullptr;
    }

    GoniometerLink screenLink;
    MeterLink meterLinks[kMeters];
    ReadoutLink readoutLinks[kMeters];
    LabelLink labelLinks[kMeters];
    bool hasGoniometer = false;
    bool hasMeter[kMeters] = {false, false};

  private:
    static bool isMeter(int index) { return index >= 0 && index < kMeters; }
};
