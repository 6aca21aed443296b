// The goniometer and the bar meters in the open editor, driven directly as processing
// drives them: history colours and order, hold mode's one trace per draw, clicks, the
// point mapping; peak and hold marks, limits and reset.
#include <gtest/gtest.h>

#include <list>

#include "tests/analyser/lumaphase_editor_fixture.h"

namespace {

constexpr uint32_t kNewest = 0x00ff00;        // (0, 255, 0)
constexpr uint32_t kOldest = 0x417341;        // (65, 115, 65)
constexpr uint32_t kSecondNewest = 0x0ff00f;  // (15, 240, 15)

// Traces the tests hand over: each a horizontal segment of 10 pixels at its own height,
// or a path through given points.
struct Trace {
    TracePoint points[kTracePoints];

    static Trace segment(int32_t y, int32_t fromX = -5, int32_t toX = 5) {
        Trace trace;
        for (int i = 0; i < kTracePoints; ++i) {
            trace.points[i].set(i == 0 ? fromX : toX, y);
        }
        return trace;
    }
};

class GoniometerScreenTest : public LumaphaseEditorTest {
  protected:
    void SetUp() override { open(); }
    // Hands a trace over as processing does and lets the editor idle. The view keeps
    // pointing at the trace, which therefore lives as long as the test.
    void show(const Trace& trace) {
        shown.push_back(trace);
        screen().setPoints(shown.back().points, kTracePoints);
        redraw();
    }
    void redraw() {
        screen().setValue(screen().getValue() + 1.0f);
        idle();
    }
    uint32_t at(int32_t x, int32_t y) {
        return picturePixel(GoniometerView::kCentreX + x, GoniometerView::kCentreY + y);
    }
    uint32_t graticuleAt(int32_t x, int32_t y) {
        return graticule.pixel(GoniometerView::kCentreX + x, GoniometerView::kCentreY + y);
    }
    LibraryBitmap graticule{kGraticuleBitmap};
    std::list<Trace> shown;
};

TEST_F(GoniometerScreenTest, EightTracesFadeFromTheOldestToTheNewestDrawnOnTop) {
    // traces[1] to traces[7] at their own heights, then the newest across the oldest.
    Trace traces[9];
    for (int i = 0; i < 8; ++i) traces[i] = Trace::segment(-40 + 10 * i);
    traces[8] = Trace::segment(-35);
    for (int i = 0; i < kTracePoints; ++i) traces[8].points[i].set(0, i == 0 ? -35 : -25);
    for (int i = 0; i < 9; ++i) screen().setPoints(traces[i].points, kTracePoints);
    redraw();
    const uint32_t colours[8] = {kNewest,  kSecondNewest, 0x1cd71c, 0x28be28,
                                 0x34a534, 0x3c8c3c,      kOldest,  kOldest};
    // History entry k (0 the newest) is traces[8 - k].
    EXPECT_EQ(at(0, -33), colours[0]);
    for (int k = 1; k < 8; ++k) EXPECT_EQ(at(-3, -40 + 10 * (8 - k)), colours[k]) << k;
    EXPECT_EQ(at(0, -30), kNewest) << "the newest crosses the oldest, on top";
    EXPECT_EQ(at(-3, -40), graticuleAt(-3, -40)) << "traces[0] has left the history";
}

TEST_F(GoniometerScreenTest, PointsLandAroundTheCentreAtTheEdgesOfThePicture) {
    Trace corners = Trace::segment(0);
    corners.points[0].set(-85, -76);
    for (int i = 1; i < kTracePoints; ++i)
        corners.points[i].set(i % 2 ? 83 : -85, i % 2 ? 76 : -76);
    show(corners);
    EXPECT_EQ(picturePixel(3, 3), kNewest);
    EXPECT_EQ(picturePixel(171, 155), kNewest);
    EXPECT_EQ(picturePixel(2, 2), graticule.pixel(2, 2));
    EXPECT_EQ(picturePixel(172, 156), graticule.pixel(172, 156));
}

TEST_F(GoniometerScreenTest, WithoutHoldEveryDrawStartsFromTheGraticule) {
    show(Trace::segment(-30));
    EXPECT_EQ(at(0, -30), kNewest);
    const Trace quiet = Trace::segment(0, 0, 0);
    for (int i = 0; i < 8; ++i) screen().setPoints(quiet.points, kTracePoints);
    redraw();
    EXPECT_EQ(at(0, -30), graticuleAt(0, -30)) << "out of the history, off the picture";
    EXPECT_EQ(screen().readyCount, 1);
}

TEST_F(GoniometerScreenTest, InHoldEachDrawTakesOneTraceAndKeepsThemAll) {
    screen().setHoldMode(1.0f);
    const Trace first = Trace::segment(-30), second = Trace::segment(-20),
                ignored = Trace::segment(-10);
    show(first);  // taken after the draw that ended the last hand-over
    EXPECT_EQ(at(0, -30), kNewest);
    screen().setPoints(second.points, kTracePoints);
    EXPECT_EQ(screen().readyCount, 0);
    screen().setPoints(ignored.points, kTracePoints);  // refused until the next draw
    redraw();
    EXPECT_EQ(at(0, -30), kOldest) << "last draw's newest, over-drawn dark";
    EXPECT_EQ(at(0, -20), kNewest);
    EXPECT_EQ(at(0, -10), graticuleAt(0, -10));
    EXPECT_EQ(screen().readyCount, 1);

    // Older traces stay although they have left the history.
    for (int i = 0; i < 10; ++i) show(Trace::segment(40));
    EXPECT_EQ(at(0, -30), kOldest);
    EXPECT_EQ(at(0, -20), kOldest);
}

TEST_F(GoniometerScreenTest, AClickErasesWhatHoldKept) {
    screen().setHoldMode(1.0f);
    show(Trace::segment(-30));
    show(Trace::segment(-20));
    show(Trace::segment(-10));
    const float value = screen().getValue();
    click(CPoint(kPictureLeft + 30, kPictureTop + 30));
    EXPECT_EQ(screen().getValue(), value) << "a click changes no value";
    EXPECT_EQ(at(0, -30), kOldest) << "the window shows the erased picture at the next draw";
    show(Trace::segment(10));
    EXPECT_EQ(at(0, -30), graticuleAt(0, -30));
    EXPECT_EQ(at(0, -20), graticuleAt(0, -20));
    EXPECT_EQ(at(0, -10), kOldest) << "history entry 1, drawn again";
    EXPECT_EQ(at(0, 10), kNewest);
}

TEST_F(GoniometerScreenTest, HoldSetThroughItsParameterStartsFromTheBareGraticule) {
    play(10, sine(0.5f, 0.5f, 64.0));
    EXPECT_EQ(at(0, -50), kNewest);
    effect().setParameter(kHold, 1.0f);  // clears the traces and asks for a clear
    redraw();
    EXPECT_EQ(at(0, -50), graticuleAt(0, -50));
    effect().setParameter(kHold, 0.3f);  // below 0.5 clears nothing
    play(10, sine(0.5f, 0.5f, 64.0));
    EXPECT_EQ(at(0, -50), kNewest);
}

TEST_F(GoniometerScreenTest, HoldSetAgainInHoldModeClearsWithoutFreezingTheScreen) {
    // In hold mode after a draw the view takes one more trace; the clear of a repeated
    // hold-on (automation, a program change) takes it. The clear still shows, and the
    // traces come again.
    effect().setParameter(kHold, 1.0f);
    play(8, sine(0.5f, 0.5f, 64.0));
    ASSERT_TRUE(screen().inHoldMode());
    ASSERT_EQ(at(0, -50), kNewest);
    effect().setParameter(kHold, 1.0f);
    EXPECT_EQ(screen().readyCount, 0);
    idle();
    EXPECT_EQ(at(0, -50), graticuleAt(0, -50)) << "the clear is drawn";
    EXPECT_EQ(screen().readyCount, 1);
    play(8, sine(0.5f, 0.5f, 64.0));
    EXPECT_EQ(at(0, -50), kNewest) << "and traces are taken again";
}

class BarMeterTest : public LumaphaseEditorTest {
  protected:
    void SetUp() override { open(); }
    PeakBarMeter& bar() { return meter(1); }
    void redraw() {
        bar().setDirty();
        idle();
    }
    // The first row of the bar, from the top, that shows the peak bitmap; -1 if none.
    long firstPeakRow() {
        for (long y = 0; y < kBarRows; ++y)
            if (pixel(kMeter1Column, kBarTop + y) == peakImage.pixel(2, y)) return y;
        return -1;
    }
    bool showsOnly(const LibraryBitmap& image) {
        for (long y = 0; y < kBarRows; ++y)
            if (pixel(kMeter1Column, kBarTop + y) != image.pixel(2, y)) return false;
        return true;
    }
    LibraryBitmap peakImage{kMeter1PeakBitmap};
    LibraryBitmap lit{kMeter1LitBitmap};
    LibraryBitmap unlit{kMeter1UnlitBitmap};
};

TEST_F(BarMeterTest, APeakFallsByTheStepPerRedrawButNotBelowTheBar) {
    bar().setValue(0.5f);
    bar().setPeak(0.8f);
    bar().setHold(0.0f);
    redraw();
    EXPECT_FLOAT_EQ(bar().getPeak(), 0.8f);
    EXPECT_EQ(firstPeakRow(), static_cast<long>(114 * (1.0 - 0.8f)));
    const float expected[] = {0.75f, 0.70f, 0.65f, 0.60f, 0.55f, 0.5f, 0.5f};
    for (float peak : expected) {
        bar().setPeak(0.0f);
        redraw();
        EXPECT_NEAR(bar().getPeak(), peak, 1e-5f);
        EXPECT_GE(bar().getHold(), bar().getPeak());
    }
}

TEST_F(BarMeterTest, TheHoldMarkStandsBetweenThePeakAndTheTop) {
    struct Case {
        float peak, hold, shownHold;
    };
    for (const Case& c : {Case{0.6f, 0.3f, 0.6f}, Case{0.2f, 1.4f, 1.0f}, Case{0.2f, 0.7f, 0.7f}}) {
        bar().reset();
        bar().setValue(0.1f);
        bar().setPeak(c.peak);
        bar().setHold(c.hold);
        redraw();
        EXPECT_FLOAT_EQ(bar().getHold(), c.shownHold) << c.hold;
        // The mark: two rows of the peak image from the held peak down.
        const long h = static_cast<long>(114 * (1.0 - c.shownHold));
        EXPECT_EQ(firstPeakRow(), h);
        EXPECT_EQ(pixel(kMeter1Column, kBarTop + h + 1), peakImage.pixel(2, h + 1));
    }
}

TEST_F(BarMeterTest, AValueAboveFullScaleShowsAsFullScale) {
    bar().setValue(1.3f);
    bar().setPeak(1.3f);
    redraw();
    EXPECT_EQ(bar().getValue(), 1.0f);
    EXPECT_EQ(bar().getPeak(), 1.0f);
    // The whole bar is lit, with the two-row hold mark at the top.
    for (long y = 2; y < kBarRows; ++y)
        ASSERT_EQ(pixel(kMeter1Column, kBarTop + y), lit.pixel(2, y)) << y;
}

TEST_F(BarMeterTest, FallingMarksKeepTheMeterRedrawingUntilTheyAreDown) {
    bar().setValue(0.0f);
    bar().setPeak(0.5f);
    bar().setHold(0.5f);
    redraw();
    // Processing hands over a block peak of 0 every block; the meter redraws only while
    // its value changes.
    int redraws = 0;
    while (bar().isDirty() && redraws < 100) {
        bar().setPeak(0.0f);
        bar().setHold(0.0f);
        idle();
        ++redraws;
    }
    EXPECT_GE(redraws, 9) << "0.5 falls 0.05 a redraw";
    EXPECT_LE(redraws, 12);
    EXPECT_LE(bar().getPeak(), 0.01f);
    EXPECT_LE(bar().getHold(), 0.01f);
    EXPECT_LT(bar().getValue(), 0.00001f) << "the tiny value that kept it redrawing";
}

TEST_F(BarMeterTest, ResetGivesAnEmptyBarWithoutMarks) {
    bar().setValue(0.9f);
    bar().setPeak(0.95f);
    bar().setHold(1.0f);
    redraw();
    ASSERT_FALSE(showsOnly(unlit));
    bar().reset();
    idle();
    EXPECT_TRUE(showsOnly(unlit));
    EXPECT_EQ(bar().getShownValue(), 0.0f) << "no fall from the old value";
    EXPECT_EQ(bar().getPeak(), 0.0f);
    EXPECT_EQ(bar().getHold(), 0.0f);
}

}  // namespace
