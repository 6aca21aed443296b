// The analyser: passes its input through unchanged and measures it for its editor, a
// goniometer trace, mean and peak bars and held peaks of left and right (or side and
// mid) per block, and an envelope that can set the goniometer's zoom automatically.
// The measurements go into rings of 64 slots so that each block is shown latencyBlocks
// blocks later, when the host plays it.
#pragma once

#include "analyser/lumaphase_description.h"
#include "analyser/lumaphase_views.h"
#include "analyser/meter_series.h"
#include "analyser/random_numbers.h"
#include "analyser/ring_position.h"
#include "analyser/trace_capture.h"
#include "analyser/trace_ring.h"
#include "frame/effect_frame.h"

class LumaphaseEffect : public EffectFrame<LumaphaseProgram> {
  public:
    explicit LumaphaseEffect(audioMasterCallback audioMaster);

    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    // Mains off, and the editor's open: back to the start of every display.
    void suspend() override;
    void resume() override {}

    // The editor registers its views here once, for the effect's whole life; processing
    // reaches them only while an editor exists, through the editorOpen hand-over.
    void setViews(LumaphaseViews* editorViews) { views = editorViews; }
    // The steps on the views, run by a set of views over itself (lumaphase_hand_over.h).
    template <class Set>
    friend class LumaphaseViewsOf;

    // The goniometer's zoom, 1 to 64; the editor shows half of it in dB.
    float getLevelGain() const { return levelGain; }

    // The trace a freshly opened goniometer fills its history with.
    const TracePoint* initialTracePoints() const { return initialTrace; }

    // The measuring state, read by tests.
    const TraceRing& traces() const { return traceRing; }
    const MeterSeries& meters() const { return meterSeries; }
    int32_t traceWriteSlot() const { return traceSlots.writeSlot(); }
    int32_t traceReadSlot() const { return traceSlots.readSlot(); }
    int32_t meterWriteSlot() const { return meterSlots.writeSlot(); }
    int32_t meterReadSlot() const { return meterSlots.readSlot(); }
    int32_t traceAdvances() const { return traceAdvanceCount; }
    float envelope() const { return autoEnvelope; }
    BlockLevels means() const { return BlockLevels{meanLeft, meanRight, meanSum, meanDifference}; }

  protected:
    void deriveWorkingValues(VstInt32 index, float value) override;

  private:
    // Without a view taking traces, the trace slots move on for this many blocks after the
    // last hand-over and then stand still, processing overwriting the same buffer.
    static constexpr int32_t kTraceAdvanceBlocks = 20;
    // The goniometer's history is filled with the cleared trace after a hold clearing (nine
    // times) and after a reset (ten times).
    static constexpr int kClearedTracesOnHold = 9;
    static constexpr int kClearedTracesOnReset = 10;

    void run(float** inputs, float** outputs, VstInt32 frames, bool accumulate);
    void measure(const BlockLevels& sums, const BlockLevels& peaks, VstInt32 frames);
    // Runs work on the registered views if the editor is open; the editor's close waits
    // for it to finish before it destroys them.
    template <class Work>
    void withOpenViews(Work work);
    template <class Views>
    void handOver(Views& open, float blockRandom);
    template <class Views>
    void resetViews(Views& open);
    template <class Views>
    void clearHeldTraces(Views& open);
    void restartRings();

    // Working values, derived in setParameter.
    Relaxed<float> levelGain{1.0f};
    Relaxed<float> autoOn{0.0f};
    Relaxed<float> holdOn{0.0f};
    Relaxed<float> stereoMode{0.0f};

    TraceRing traceRing;
    TraceLayout traceLayout;  // of the last block's length; audio thread only
    RingPosition traceSlots;  // the trace being filled and the one handed to the view
    RingPosition meterSlots;  // the meter slot written and the one shown in this block
    Relaxed<int32_t> traceAdvanceCount{0};
    Relaxed<const TracePoint*> initialTrace{nullptr};
    MeterSeries meterSeries;
    Relaxed<float> autoEnvelope{0.0f};
    Relaxed<float> meanLeft{0.0f}, meanRight{0.0f}, meanSum{0.0f}, meanDifference{0.0f};

    RandomNumbers random;
    Relaxed<LumaphaseViews*> views{nullptr};
};
