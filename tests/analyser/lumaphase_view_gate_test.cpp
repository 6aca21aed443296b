// Processing reaches the editor's views only through the editor hand-over: nothing while
// the editor is closed, and a close waits for a hand-over already running.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/analyser/lumaphase_test_effect.h"

namespace {

TEST(LumaphaseViewGate, AClosedEditorGetsNoCallFromProcessingResetsOrHold) {
    OpenAnalyser analyser;
    analyser.effect.editorOpen.close();
    analyser.feed(0.5f, 0.25f, 3);
    analyser.effect.suspend();
    analyser.effect.setParameter(kHold, 1.0f);
    EXPECT_TRUE(analyser.views.calls.empty());

    analyser.effect.editorOpen.open();
    analyser.feed(0.5f, 0.25f);
    EXPECT_FALSE(analyser.views.calls.empty());
}

// Views that, inside the first call processing makes, let another thread close the
// editor and check on every further call of the same hand-over that the close has not
// returned yet.
class ClosingViews : public RecordingViews {
  public:
    explicit ClosingViews(LumaphaseEffect*& owner) : effect(owner) {}

    Meter* meter(int index) override {
        if (!closer.joinable()) {
            closer = std::thread([this] {
                effect->editorOpen.close();
                closeReturned = true;
            });
            // The closer has cleared the flag: from here it waits, or (wrongly) returns.
            while (effect->editorOpen.isOpen()) std::this_thread::yield();
            for (int i = 0; i < 1000; ++i) std::this_thread::yield();
        }
        if (closeReturned) closedDuringHandOver = true;
        return RecordingViews::meter(index);
    }

    LumaphaseEffect*& effect;
    std::thread closer;
    std::atomic<bool> closeReturned{false};
    bool closedDuringHandOver = false;
};

TEST(LumaphaseViewGate, CloseWaitsForTheHandOverInFlight) {
    LumaphaseEffect* effect = nullptr;
    ClosingViews views(effect);
    LumaphaseEffect analyser(hostAnswering(100, 512));
    effect = &analyser;
    new AEffEditor(&analyser);  // the effect owns its editor
    analyser.setViews(&views);
    analyser.editorOpen = 1;

    StereoBuffer in(64), out(64);
    analyser.processReplacing(in.channels(), out.channels(), 64);
    views.closer.join();
    EXPECT_TRUE(views.closeReturned);
    EXPECT_FALSE(views.closedDuringHandOver);
    EXPECT_FALSE(views.callsTo("readout2.setValue").empty()) << "the hand-over ran to its end";
}

}  // namespace
