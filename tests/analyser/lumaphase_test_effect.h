// An analyser made directly, with a host whose answers a test sets, and editor views that
// record every call the effect makes on them.
#pragma once

#include <string>
#include <vector>

#include "analyser/lumaphase_effect_with_editor.h"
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

class RecordingViews : public LumaphaseViews {
  public:
    RecordingViews();
    GoniometerScreen* goniometer() override { return hasGoniometer ? &screen : nullptr; }
    LevelMeterScreen* meter(int index) override { return hasMeters ? &meters[index] : nullptr; }
    PeakReadout* heldPeakReadout(int index) override { return &readouts[index]; }
    ChannelLabel* channelLabel(int index) override { return &labels[index]; }

    std::vector<std::string> operations() const;
    std::vector<ViewCall> callsTo(const std::string& operation) const;
    // The value of the last call to an operation; NaN if there was none.
    float last(const std::string& operation) const;

    std::vector<ViewCall> calls;
    int ready = 1;  // what the goniometer answers as its readyCount
    bool hasGoniometer = true;
    bool hasMeters = true;

  private:
    struct Screen : GoniometerScreen {
        RecordingViews* log;
        void setPoints(const TracePoint* points, int count) override;
        void setHoldMode(float value) override;
        void setValue(float value) override;
        int readyCount() const override { return log->ready; }
        void clearOnNextDraw() override;
    };
    struct Meter : LevelMeterScreen {
        RecordingViews* log;
        std::string name;
        void setPeak(float value) override;
        void setHold(float value) override;
        void setValue(float value) override;
        void reset() override;
    };
    struct Readout : PeakReadout {
        RecordingViews* log;
        std::string name;
        void setValue(float value) override;
    };
    struct Label : ChannelLabel {
        RecordingViews* log;
        std::string name;
        void setFontColor(ViewColour colour) override;
    };

    Screen screen;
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
