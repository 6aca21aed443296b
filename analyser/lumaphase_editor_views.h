// The views an open analyser editor gives its effect: the goniometer, the bar meters, the
// held-peak readouts and the channel labels, reached by the effect's steps directly (the
// views are final classes, so every setter is an inline store). The editor attaches its
// views in open, before the effect may reach them, and the effect reaches them only while
// the editor is open.
#pragma once

#include "analyser/goniometer_view.h"
#include "analyser/lumaphase_hand_over.h"
#include "analyser/peak_bar_meter.h"
#include "kit/param_display.h"

// A channel label takes the effect's colours.
class LabelLink {
  public:
    CParamDisplay* view = nullptr;

    void setFontColor(ViewColour colour) {
        view->setFontColor(CColor{colour.red, colour.green, colour.blue, 0});
    }
};

class LumaphaseEditorViews final : public LumaphaseViewsOf<LumaphaseEditorViews> {
  public:
    // A goniometer without its graticule, or a meter without its lit bitmap, is left out:
    // it could show nothing.
    GoniometerView* goniometer() { return hasGoniometer ? screen : nullptr; }
    PeakBarMeter* meter(int index) { return hasMeter[index] ? meters[index] : nullptr; }
    CParamDisplay* heldPeakReadout(int index) { return readouts[index]; }
    LabelLink* channelLabel(int index) {
        return labelLinks[index].view ? &labelLinks[index] : nullptr;
    }

    GoniometerView* screen = nullptr;
    PeakBarMeter* meters[kMeters] = {nullptr, nullptr};
    CParamDisplay* readouts[kMeters] = {nullptr, nullptr};
    LabelLink labelLinks[kMeters];
    bool hasGoniometer = false;
    bool hasMeter[kMeters] = {false, false};
};
