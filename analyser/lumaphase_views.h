// What the analyser's processing hands to its editor's views. The editor registers its
// views with the effect, which reaches them from the audio thread only while editorOpen
// is 1, with one call per block, per reset and per hold clearing. Each call runs the
// effect's own steps over the concrete views (lumaphase_hand_over.h), so that every value
// handed over is a direct store into a view, with no dispatch per value.
#pragma once

class LumaphaseEffect;

struct ViewColour {
    unsigned char red, green, blue;
};

// A channel label in red while its meter's held peak is above full scale, else grey.
constexpr ViewColour kOverloadColour = {255, 0, 0};
constexpr ViewColour kLabelColour = {60, 60, 60};

// The views of an open editor. A set of views (LumaphaseViewsOf) gives the effect:
//   goniometer(): setPoints(points, count) keeping the pointer to the effect's buffer,
//     setHoldMode(value), setValue(value) (a changed value makes the idle redraw it),
//     clearOnNextDraw(), and its readyCount, read only: no trace is handed while it is 0;
//   meter(i): setPeak, setHold and setValue in bar units (the square root of an
//     amplitude), reset();
//   heldPeakReadout(i): setValue(held peak as an amplitude), shown in dB;
//   channelLabel(i): setFontColor(ViewColour).
// Each is null where the editor could not make it (its bitmap is missing); the effect then
// skips it. Index 0 is meter 1 (left, or side) and its readout and label, index 1 meter 2
// (right, or mid).
class LumaphaseViews {
  public:
    static constexpr int kMeters = 2;

    virtual ~LumaphaseViews() = default;
    // The values of the block the host now plays.
    virtual void showBlock(LumaphaseEffect& effect, float blockRandom) = 0;
    // Every display back to empty.
    virtual void reset(LumaphaseEffect& effect) = 0;
    // Hold switched on: the goniometer's picture emptied.
    virtual void clearForHold(LumaphaseEffect& effect) = 0;
};
