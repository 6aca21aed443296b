// What the effect hands to the open editor's views, in which order and when: per block,
// at a hold clearing and at a reset.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/analyser/lumaphase_test_effect.h"

namespace {

using Operations = std::vector<std::string>;

// Within the goniometer's and each meter's group setValue comes last, after the data it is to
// show, because a changed value is what makes the view redraw.
const Operations blockHandOver = {
    "goniometer.setPoints", "goniometer.setHoldMode", "goniometer.setValue", "meter1.setPeak",
    "meter1.setHold",       "meter1.setValue",        "meter2.setPeak",      "meter2.setHold",
    "meter2.setValue",      "readout1.setValue",      "readout2.setValue",   "label1.setFontColor",
    "label2.setFontColor",
};

Operations repeated(const std::string& operation, int times) {
    return Operations(times, operation);
}

Operations joined(std::initializer_list<Operations> parts) {
    Operations all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Looks through the 64 slots of the ring and not just the one being read, because the slots
// between the read and the write slot hold traces still waiting to be shown.
bool allCleared(const LumaphaseEffect& effect) {
    for (int slot = 0; slot < 64; ++slot)
        for (int i = 0; i < kTracePoints; ++i) {
            const TracePoint& point = effect.traces().buffer(slot)[i];
            if (point.x() != 0 || point.y() != 0) return false;
        }
    return true;
}

TEST(LumaphaseHandOver, EachBlockGivesTheTraceThenTheMetersReadoutsAndLabels) {
    OpenAnalyser analyser;
    LumaphaseEffect& effect = analyser.effect;
    // Below 0.5, so setting it does not clear the traces, and easy to recognise when it is handed
    // to the view.
    effect.setParameter(kHold, 0.3f);
    std::vector<float> randoms;
    for (int b = 0; b < 5; ++b) {
        analyser.views.calls.clear();
        // Fetched before the block is fed, because handing a trace over moves the read slot on.
        const TracePoint* shownTrace = effect.traces().buffer(effect.traceReadSlot());
        analyser.feed(0.5f, -0.25f);
        const RecordingViews& v = analyser.views;
        ASSERT_EQ(v.operations(), blockHandOver);
        EXPECT_EQ(v.calls[0].points, shownTrace);
        EXPECT_EQ(v.calls[0].count, 128);
        EXPECT_EQ(v.calls[1].value, 0.3f) << "the hold parameter as it stands";
        randoms.push_back(v.calls[2].value);
        EXPECT_GE(randoms.back(), 0.0f);
        EXPECT_LE(randoms.back(), 1.0f);
    }
    for (size_t b = 1; b < randoms.size(); ++b)
        EXPECT_NE(randoms[b], randoms[b - 1]) << "a changed value makes the view redraw";
}

TEST(LumaphaseHandOver, AGoniometerTakingNoTracesStopsTheTraceSlotsAfterTwentyBlocks) {
    OpenAnalyser analyser;
    LumaphaseEffect& effect = analyser.effect;
    analyser.feed(0.1f, 0.1f);  // handed over: the slots move on
    EXPECT_EQ(effect.traceReadSlot(), 1);
    analyser.views.screen.readyCount = 0;
    analyser.views.calls.clear();
    analyser.feed(0.1f, 0.1f, 40);
    EXPECT_TRUE(analyser.views.callsTo("goniometer.setPoints").empty());
    EXPECT_TRUE(analyser.views.callsTo("goniometer.setValue").empty());
    EXPECT_EQ(analyser.views.callsTo("meter1.setPeak").size(), 40u) << "the meters go on";
    // The slot stood at 1 after the hand-over; 19 of the 40 blocks moved it on to 20 and the other
    // 21 left it there. The meter slot took all 40 steps, from 1 to 41.
    EXPECT_EQ(effect.traceReadSlot(), 20) << "the block of the hand-over and 19 after it";
    EXPECT_EQ(effect.meterReadSlot(), 41);
    // The mask keeps the distance right when the write slot has wrapped round: write 3 and read 60
    // give -57 & 63 = 7. Both trace slots have to stop together for the distance to stay at the
    // latency.
    EXPECT_EQ((effect.traceWriteSlot() - effect.traceReadSlot()) & 63, effect.latencyBlocks);

    // Standing still, processing writes the same buffer every block.
    const TracePoint* writing = effect.traces().buffer(effect.traceWriteSlot());
    analyser.feed(0.5f, 0.5f);
    // The pointer was taken before this block, so finding -59 at its last point, for the sum 0.5 +
    // 0.5, shows that the block went into that same buffer.
    EXPECT_EQ(writing[127].y(), -59);

    analyser.views.screen.readyCount = 1;
    analyser.views.calls.clear();
    analyser.feed(0.1f, 0.1f);
    const auto handed = analyser.views.callsTo("goniometer.setPoints");
    ASSERT_EQ(handed.size(), 1u);
    // The hand-over resumes with the slot at which reading stopped, and then moves on by one.
    EXPECT_EQ(handed[0].points, effect.traces().buffer(20));
    EXPECT_EQ(effect.traceReadSlot(), 21);
}

// The operations that remain for one block when some views are absent; those left must keep their
// order.
struct MissingViewsCase {
    const char* name;
    bool goniometer, meters;
    Operations operations;
};

void PrintTo(const MissingViewsCase& c, std::ostream* out) {
    *out << c.name;
}

const MissingViewsCase missingViewsCases[] = {
    {"no goniometer",
     false,
     true,
     {"meter1.setPeak", "meter1.setHold", "meter1.setValue", "meter2.setPeak", "meter2.setHold",
      "meter2.setValue", "readout1.setValue", "readout2.setValue", "label1.setFontColor",
      "label2.setFontColor"}},
    {"no meters",
     true,
     false,
     {"goniometer.setPoints", "goniometer.setHoldMode", "goniometer.setValue", "readout1.setValue",
      "readout2.setValue", "label1.setFontColor", "label2.setFontColor"}},
};

class LumaphaseMissingViews : public testing::TestWithParam<MissingViewsCase> {};

TEST_P(LumaphaseMissingViews, AreSkipped) {
    const MissingViewsCase& c = GetParam();
    OpenAnalyser analyser;
    analyser.views.hasGoniometer = c.goniometer;
    analyser.views.hasMeters = c.meters;
    analyser.feed(0.2f, 0.3f);
    EXPECT_EQ(analyser.views.operations(), c.operations);
    // Without a goniometer the trace slot does not move at all, unlike the further steps it takes
    // while a view is there but not ready.
    EXPECT_EQ(analyser.effect.traceReadSlot(), c.goniometer ? 1 : 0);

    analyser.views.calls.clear();
    analyser.effect.setParameter(kHold, 1.0f);
    EXPECT_EQ(analyser.views.callsTo("goniometer.setPoints").size(), c.goniometer ? 9u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, LumaphaseMissingViews, testing::ValuesIn(missingViewsCases),
                         [](const testing::TestParamInfo<MissingViewsCase>& info) {
                             return testNameOf(info.param.name);
                         });

// clears tells whether setting hold to this value must empty the traces. The limit of 0.5 is
// inclusive, unlike that of the automatic level's switch, and a NaN counts as off.
struct HoldCase {
    const char* name;
    float hold;
    bool editorOpen;
    bool clears;
};

void PrintTo(const HoldCase& c, std::ostream* out) {
    *out << c.name;
}

const HoldCase holdCases[] = {
    {"on", 1.0f, true, true},
    {"exactly 0.5", 0.5f, true, true},
    {"beyond the range", 3.0f, true, true},
    {"just below 0.5", 0.49f, true, false},
    {"off", 0.0f, true, false},
    {"NaN", NAN, true, false},
    {"on with the editor closed", 1.0f, false, false},
};

class LumaphaseHoldClearing : public testing::TestWithParam<HoldCase> {};

TEST_P(LumaphaseHoldClearing, EmptiesThePictureOnlyWhenSwitchedOnWhileOpen) {
    const HoldCase& c = GetParam();
    OpenAnalyser analyser;
    LumaphaseEffect& effect = analyser.effect;
    analyser.feed(0.4f, -0.2f, 10);
    // Makes sure there are points to remove; otherwise the check for clearing could pass without
    // any clearing.
    ASSERT_FALSE(allCleared(effect));
    // Changes the flag alone and leaves the recording views attached, so a call made in spite of
    // it would be seen.
    effect.editorOpen = c.editorOpen ? 1 : 0;
    analyser.views.calls.clear();

    effect.setParameter(kHold, c.hold);
    EXPECT_EQ(allCleared(effect), c.clears);
    // A value that does not clear must cause no view call at all, not even setHoldMode, which goes
    // out with the next block instead.
    const Operations expected =
        c.clears ? joined({repeated("goniometer.setPoints", 9), {"goniometer.clearOnNextDraw"}})
                 : Operations{};
    EXPECT_EQ(analyser.views.operations(), expected);
    for (const auto& call : analyser.views.callsTo("goniometer.setPoints")) {
        EXPECT_EQ(call.points, effect.traces().buffer(effect.traceReadSlot()));
        EXPECT_EQ(call.count, 128);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LumaphaseHoldClearing, testing::ValuesIn(holdCases),
                         [](const testing::TestParamInfo<HoldCase>& info) {
                             return testNameOf(info.param.name);
                         });

TEST(LumaphaseReset, SuspendEmptiesEveryDisplayAndTheMeasuringState) {
    OpenAnalyser analyser(2048, 512);
    LumaphaseEffect& effect = analyser.effect;
    effect.setParameter(kAuto, 1.0f);
    // Takes the state well away from its reset values: 1.5 is above full scale, and with the
    // automatic level on the signal also lifts the envelope.
    analyser.feed(1.5f, -0.7f, 30);
    analyser.views.calls.clear();

    // effMainsChanged with value 0 switches the effect off and ends in suspend; value 1, sent
    // further down, switches it on again.
    effect.dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
    const RecordingViews& v = analyser.views;
    EXPECT_EQ(v.operations(),
              joined({{"goniometer.setValue"},
                      repeated("goniometer.setPoints", 10),
                      {"goniometer.clearOnNextDraw", "goniometer.setValue", "meter1.reset",
                       "meter1.setValue", "meter2.reset", "meter2.setValue", "readout1.setValue",
                       "readout2.setValue", "label1.setFontColor", "label2.setFontColor"}}));
    for (const auto& call : v.callsTo("goniometer.setPoints")) {
        // After 30 blocks the read slot had moved on, so it has to be back at 0 before the view is
        // given its points.
        EXPECT_EQ(call.points, effect.traces().buffer(0));
        EXPECT_EQ(call.points, effect.initialTracePoints());
        EXPECT_EQ(call.count, 128);
    }
    for (const char* meter : {"meter1.setValue", "meter2.setValue"}) {
        EXPECT_GE(v.last(meter), 0.0f);
        EXPECT_LE(v.last(meter), 0.001f) << "a tiny value, just to redraw";
    }
    EXPECT_EQ(v.last("readout1.setValue"), 0.0f);
    EXPECT_EQ(v.last("readout2.setValue"), 0.0f);
    for (const auto* label : {"label1.setFontColor", "label2.setFontColor"}) {
        const ViewColour colour = v.callsTo(label)[0].colour;
        // This is the grey of a channel without overload; the red caused by the loud blocks must
        // not outlast the reset.
        EXPECT_EQ(colour.red, 60);
        EXPECT_EQ(colour.green, 60);
        EXPECT_EQ(colour.blue, 60);
    }

    EXPECT_TRUE(allCleared(effect));
    EXPECT_EQ(effect.envelope(), 0.0f);
    EXPECT_EQ(effect.traceAdvances(), 0);
    EXPECT_EQ(effect.meterReadSlot(), 0);
    EXPECT_EQ(effect.traceReadSlot(), 0);
    // The write slot restarts ahead of the read slot by the latency in blocks, 2048 / 512 = 4.
    EXPECT_EQ(effect.meterWriteSlot(), 4);
    const MeterSeries& m = effect.meters();
    EXPECT_EQ(m.holdCount1, 0);
    EXPECT_EQ(m.holdCount2, 0);
    // Values waiting between the read and the write slot would otherwise still reach the meters
    // after the reset.
    for (int slot = 0; slot < 64; ++slot)
        for (const auto* ring :
             {&m.barMean1, &m.barMean2, &m.barPeak1, &m.barPeak2, &m.heldPeak1, &m.heldPeak2})
            ASSERT_EQ((*ring)[slot], 0.0f) << "slot " << slot;
    const BlockLevels means = effect.means();
    EXPECT_EQ(means.left + means.right + means.sum + means.difference, 0.0f);

    analyser.views.calls.clear();
    effect.dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
    EXPECT_TRUE(analyser.views.calls.empty()) << "resume does nothing";
    effect.editorOpen = 0;
    effect.suspend();
    EXPECT_TRUE(analyser.views.calls.empty()) << "a closed editor's views are left alone";
}

}  // namespace
