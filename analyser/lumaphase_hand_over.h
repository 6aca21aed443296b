// The effect's steps on its editor's views, written once over any set of views: the
// editor's own, whose setters are inline stores, and a test's, which records them.
#pragma once

#include <cmath>

#include "analyser/lumaphase_effect.h"

// A set of views as the effect reaches it: Set gives goniometer(), meter(i),
// heldPeakReadout(i) and channelLabel(i) (lumaphase_views.h).
template <class Set>
class LumaphaseViewsOf : public LumaphaseViews {
  public:
    void showBlock(LumaphaseEffect& effect, float blockRandom) override {
        effect.handOver(views(), blockRandom);
    }
    void reset(LumaphaseEffect& effect) override { effect.resetViews(views()); }
    void clearForHold(LumaphaseEffect& effect) override { effect.clearHeldTraces(views()); }

  private:
    Set& views() { return static_cast<Set&>(*this); }
};

// The values measured latencyBlocks ago go to the views, as the host now plays them.
template <class Views>
void LumaphaseEffect::handOver(Views& open, float blockRandom) {
    if (auto* screen = open.goniometer()) {
        if (screen->readyCount != 0) {
            screen->setPoints(traceRing.buffer(traceSlots.readSlot()), kTracePoints);
            screen->setHoldMode(holdOn);
            screen->setValue(blockRandom);
            traceAdvanceCount = 0;
        }
        if (traceAdvanceCount < kTraceAdvanceBlocks) {
            traceSlots.advance();
            traceAdvanceCount = traceAdvanceCount + 1;
        }
    }

    const int32_t q = meterSlots.readSlot();
    const MeterSeries& m = meterSeries;
    const float peakBar[] = {m.barPeak1[q], m.barPeak2[q]};
    const float meanBar[] = {m.barMean1[q], m.barMean2[q]};
    const float heldPeak[] = {m.heldPeak1[q], m.heldPeak2[q]};
    for (int i = 0; i < LumaphaseViews::kMeters; ++i)
        if (auto* meter = open.meter(i)) {
            meter->setPeak(peakBar[i]);
            meter->setHold(static_cast<float>(std::sqrt(static_cast<double>(heldPeak[i]))));
            meter->setValue(meanBar[i]);
        }
    for (int i = 0; i < LumaphaseViews::kMeters; ++i)
        if (auto* readout = open.heldPeakReadout(i)) readout->setValue(heldPeak[i]);
    // The labels double as overload lamps.
    for (int i = 0; i < LumaphaseViews::kMeters; ++i)
        if (auto* label = open.channelLabel(i))
            label->setFontColor(heldPeak[i] > 1.0f ? kOverloadColour : kLabelColour);
}

template <class Views>
void LumaphaseEffect::resetViews(Views& open) {
    if (auto* screen = open.goniometer()) {
        screen->setValue(random.unit());
        for (int i = 0; i < kClearedTracesOnReset; ++i)
            screen->setPoints(initialTrace, kTracePoints);
        screen->clearOnNextDraw();
        screen->setValue(random.unit());
    }
    // A tiny changing value makes each meter redraw once, empty.
    for (int i = 0; i < LumaphaseViews::kMeters; ++i)
        if (auto* meter = open.meter(i)) {
            meter->reset();
            meter->setValue(static_cast<float>(random.rand() / 32767.0 * 0.001));
        }
    for (int i = 0; i < LumaphaseViews::kMeters; ++i)
        if (auto* readout = open.heldPeakReadout(i)) readout->setValue(0.0f);
    for (int i = 0; i < LumaphaseViews::kMeters; ++i)
        if (auto* label = open.channelLabel(i)) label->setFontColor(kLabelColour);
}

// Hold switched on empties the goniometer picture: the traces and the view's history.
template <class Views>
void LumaphaseEffect::clearHeldTraces(Views& open) {
    auto* screen = open.goniometer();
    if (!screen) return;
    traceRing.clear();
    for (int i = 0; i < kClearedTracesOnHold; ++i)
        screen->setPoints(traceRing.buffer(traceSlots.readSlot()), kTracePoints);
    screen->clearOnNextDraw();
}
