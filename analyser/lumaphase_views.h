// What the analyser's processing hands to its editor's views. The editor implements
// these over its goniometer, meters, readouts and channel labels and registers them with
// the effect, which calls them from the audio thread only while editorOpen is 1.
#pragma once

#include "analyser/trace_point.h"

struct ViewColour {
    unsigned char red, green, blue;
};

// A channel label in red while its meter's held peak is above full scale, else grey.
constexpr ViewColour kOverloadColour = {255, 0, 0};
constexpr ViewColour kLabelColour = {60, 60, 60};

class GoniometerScreen {
  public:
    virtual ~GoniometerScreen() = default;
    // A trace of the effect's ring; the view keeps the pointer, the buffer stays put.
    virtual void setPoints(const TracePoint* points, int count) = 0;
    virtual void setHoldMode(float value) = 0;
    // A changed value makes the editor's idle redraw the view.
    virtual void setValue(float value) = 0;
    // How many more traces the view takes before it next draws; none are handed while 0.
    virtual int readyCount() const = 0;
    // Repaint the bare graticule at the next draw.
    virtual void clearOnNextDraw() = 0;
};

// A bar meter; every value is in bar units, the square root of an amplitude.
class LevelMeterScreen {
  public:
    virtual ~LevelMeterScreen() = default;
    virtual void setPeak(float value) = 0;
    virtual void setHold(float value) = 0;
    virtual void setValue(float value) = 0;
    virtual void reset() = 0;
};

// A text display of a held peak, given as an amplitude and shown in dB.
class PeakReadout {
  public:
    virtual ~PeakReadout() = default;
    virtual void setValue(float value) = 0;
};

class ChannelLabel {
  public:
    virtual ~ChannelLabel() = default;
    virtual void setFontColor(ViewColour colour) = 0;
};

// The views of an open editor. Each is null where the editor could not make it (its
// bitmap is missing); the effect then skips it. Index 0 is meter 1 (left, or side) and
// its readout and label, index 1 meter 2 (right, or mid).
class LumaphaseViews {
  public:
    static constexpr int kMeters = 2;

    virtual ~LumaphaseViews() = default;
    virtual GoniometerScreen* goniometer() = 0;
    virtual LevelMeterScreen* meter(int index) = 0;
    virtual PeakReadout* heldPeakReadout(int index) = 0;
    virtual ChannelLabel* channelLabel(int index) = 0;
};
