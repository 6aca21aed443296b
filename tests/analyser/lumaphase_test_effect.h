// An analyser made directly, with a host whose answers a test sets, and editor views that
// record every call the effect makes on them.
#pragma once

#include <string>
#include <vector>

#include "analyser/lumaphase_editor.h"
#include "analyser/lumaphase_hand_over.h"
#include "tests/support/direct_host.h"
#include "tests/support/test_host.h"

// One call on a view: "goniometer.setPoints", "meter1.setPeak", "readout2.setValue",
// "label1.setFontColor" and so on, with what was passed.
struct ViewCall {
    std::string operation;
    float value = 0.0f;
    const TracePoint* points = nullptr;
    int count = 0;
    ViewColour colour = {0, 0, 0};
};

class RecordingViews : public LumaphaseViewsOf<RecordingViews> {
  public:
    struct Screen {
        RecordingViews* log;
        int readyCount = 1;
        void setPoints(const TracePoint* points, int count);
        void setHoldMode(float value);
        void setValue(float value);
        void clearOnNextDraw();
    };
    struct Meter {
        RecordingViews* log;
        std::string name;
        void setPeak(float value);
        void setHold(float value);
        void setValue(float value);
        void reset();
    };
    struct Readout {
        RecordingViews* log;
        std::string name;
        void setValue(float value);
    };
    struct Label {
        RecordingViews* log;
        std::string name;
        void setFontColor(ViewColour colour);
    };

    RecordingViews();
    // Virtual, so that a test's views can act inside a hand-over.
    virtual Screen* goniometer() { return hasGoniometer ? &screen : nullptr; }
    virtual Meter* meter(int index) { return hasMeters ? &meters[index] : nullptr; }
    virtual Readout* heldPeakReadout(int index) { return &readouts[index]; }
    virtual Label* channelLabel(int index) { return &labels[index]; }

    std::vector<std::string> operations() const;
    std::vector<ViewCall> callsTo(const std::string& operation) const;
    // The value of the last call to an operation; NaN if there was none.
    float last(const std::string& operation) const;

    std::vector<ViewCall> calls;
    Screen screen;  // its readyCount is what a test sets
    bool hasGoniometer = true;
    bool hasMeters = true;

  private:
    Meter meters[kMeters];
    Readout readouts[kMeters];
    Label labels[kMeters];
};

// An analyser with its editor open, as the editor's open leaves it: views registered,
// editorOpen set and the displays reset, the reset's calls forgotten.
struct OpenAnalyser {
    explicit OpenAnalyser(VstIntPtr outputLatency = 100, VstIntPtr blockSize = 512);

    // Blocks of a constant signal.
    void feed(float left, float right, int blocks = 1, VstInt32 frames = 64);

    RecordingViews views;  // declared first: outlives the effect
    LumaphaseEffect effect;
};
