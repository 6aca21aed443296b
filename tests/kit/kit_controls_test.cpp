// The kit's controls as a person uses them through the headless window: sliders, switches,
// displays, meters and the splash screen, each on a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/kit/kit_test_support.h"

namespace {

using Step = HeadlessWindow::PointerStep;

class Sliders : public testing::Test {
  protected:
    // Travel 10 .. 80 (70 pixels) with value 1 at the left end.
    CHorizontalSlider* addSlider(float value, long style = kRight) {
        CBitmap* handle = new CBitmap(kHandleBitmap);
        CBitmap* panel = new CBitmap(kPanelBitmap);
        auto* slider = kit.add(new CHorizontalSlider(CRect(10, 20, 90, 30), &listener, 3, 10, 80,
                                                     handle, panel, CPoint(0, 0), style));
        // Gives up the test's own reference; the slider holds the bitmaps from here on.
        handle->forget();
        panel->forget();
        // Setting a value from code does not reach the listener, so each test starts with an empty
        // record.
        slider->setValue(value);
        return slider;
    }
    // grabAt counts from the handle's current left edge, while to is the pointer's final x in the
    // window. At value 0.5 the handle starts at 45, so grabAt 3 presses at x 48. The height 22
    // lies within the handle, which covers 20 to 26.
    void drag(CHorizontalSlider* slider, long grabAt, long to, long buttons) {
        const CPoint from(slider->handleRect(slider->getValue()).left + grabAt, 22);
        kit.window().drag(from, buttons,
                          HeadlessWindow::straightPath(from, CPoint(to, 22), 7, buttons));
    }

    KitFrame kit;
    RecordingListener listener;
};

TEST_F(Sliders, TheHandleStandsWhereTheValuePutsIt) {
    CHorizontalSlider* slider = addSlider(0.5f);
    EXPECT_EQ(slider->handleRect(0.0f), CRect(80, 20, 90, 26)) << "kRight: 0 at the right end";
    EXPECT_EQ(slider->handleRect(1.0f).left, 10);
    EXPECT_EQ(slider->handleRect(0.5f).left, 45);
    // With kRight the way from the left is 70 x (1 - 0.25) = 52.5, and 10 + 52.5 is cut to 62.
    EXPECT_EQ(slider->handleRect(0.25f).left, 62) << "52.5 pixels along: truncated";
    EXPECT_EQ(slider->handleRect(7.0f).left, 10) << "beyond the range: at the nearest end";
    slider->setOffsetHandle(CPoint(0, 1));
    EXPECT_EQ(slider->handleRect(0.5f).top, 21);
    CHorizontalSlider* leftward = addSlider(0.5f, kLeft);
    EXPECT_EQ(leftward->handleRect(0.0f).left, 10) << "kLeft: 0 at the left end";
}

TEST_F(Sliders, ADragKeepsTheGrabPointAndTellsEveryChange) {
    CHorizontalSlider* slider = addSlider(0.5f);
    // The path has seven steps, so each moves the pointer by one pixel and changes the value by
    // 1/70.
    drag(slider, 3, 45 + 3 + 7, kLButton);  // seven pixels to the right
    EXPECT_NEAR(slider->getValue(), 0.5f - 7.0f / 70.0f, 1e-6f);
    ASSERT_EQ(listener.values.size(), 7u) << "one call per pixel moved";
    for (size_t i = 1; i < listener.values.size(); ++i)
        EXPECT_LT(listener.values[i], listener.values[i - 1]) << "dragging right lowers (kRight)";
    EXPECT_EQ(listener.values.back(), slider->getValue());
    EXPECT_EQ(listener.tags.front(), 3);
}

TEST_F(Sliders, MovingLeftRaisesTheValueWithKRight) {
    CHorizontalSlider* slider = addSlider(0.5f);
    // 14 of the 70 pixels of travel are 0.2, added to 0.5.
    drag(slider, 5, 45 + 5 - 14, kLButton);
    EXPECT_NEAR(slider->getValue(), 0.7f, 1e-6f);
}

TEST_F(Sliders, ShiftMovesTenTimesFiner) {
    CHorizontalSlider* slider = addSlider(0.5f);
    drag(slider, 3, 45 + 3 + 7, kLButton | kShift);
    // Seven pixels count as 0.7 of a pixel, which takes the value from 0.5 to 0.49.
    EXPECT_NEAR(slider->getValue(), 0.5f - 0.7f / 70.0f, 1e-6f);
}

TEST_F(Sliders, ValuesStopAtTheEndsAndTheGrabPointHoldsOnTheWayBack) {
    CHorizontalSlider* slider = addSlider(0.5f);
    const CPoint from(48, 22);
    // Runs far past the right end at 80 and back to the start. The value stays at 0 while the
    // pointer is beyond the end, and the overshoot must not shift the grab point: back at x 48 the
    // value has to be 0.5 again.
    std::vector<Step> path = HeadlessWindow::straightPath(from, CPoint(300, 22), 5, kLButton);
    for (const Step& step : HeadlessWindow::straightPath(CPoint(300, 22), from, 5, kLButton))
        path.push_back(step);
    kit.window().drag(from, kLButton, path);
    EXPECT_EQ(*std::min_element(listener.values.begin(), listener.values.end()), 0.0f);
    EXPECT_NEAR(slider->getValue(), 0.5f, 1e-6f) << "back where the drag started";
}

TEST_F(Sliders, AltClickSetsTheDefaultAnywhereOnTheSlider) {
    CHorizontalSlider* slider = addSlider(0.9f);
    slider->setDefaultValue(0.25f);
    // At 0.9 the handle covers about x 17 to 27 and y 20 to 26, so this point misses it in both
    // directions.
    kit.window().click(CPoint(85, 28), kLButton | kAlt);  // far from the handle
    EXPECT_EQ(slider->getValue(), 0.25f);
    EXPECT_EQ(listener.values, std::vector<float>{0.25f});
}

TEST_F(Sliders, OtherPressesDoNothing) {
    CHorizontalSlider* slider = addSlider(0.5f);
    const struct {
        CPoint where;
        long buttons;
    } presses[] = {
        {CPoint(20, 22), kLButton},             // beside the handle
        {CPoint(48, 22), kRButton},             // right button on the handle
        {CPoint(48, 22), kLButton | kControl},  // with another modifier
        {CPoint(48, 22), kLButton | kRButton},
    };
    // Each press is followed by a move, so a press that wrongly started a drag would show as a
    // changed value.
    for (const auto& press : presses) {
        kit.window().drag(
            press.where, press.buttons,
            HeadlessWindow::straightPath(press.where, CPoint(70, 22), 4, press.buttons));
        EXPECT_EQ(slider->getValue(), 0.5f);
    }
    EXPECT_TRUE(listener.values.empty());
}

TEST_F(Sliders, VerticalSlidersHaveZeroAtTheBottom) {
    CBitmap* handle = new CBitmap(kHandleBitmap);
    // The handle is 6 pixels high in a slider of 60, which leaves a travel from 0 to 54.
    auto* slider = kit.add(new CVerticalSlider(CRect(0, 0, 10, 60), &listener, 0, 0, 54, handle,
                                               nullptr, CPoint(), kBottom));
    handle->forget();
    slider->setValue(0.0f);
    EXPECT_EQ(slider->handleRect(0.0f).top, 54);
    EXPECT_EQ(slider->handleRect(1.0f).top, 0);
    // Pressed inside the handle at 54 to 60, then moved up from 56 to 29: 27 of the 54 pixels, or
    // half the range.
    const CPoint from(5, 56);
    kit.window().drag(from, kLButton,
                      HeadlessWindow::straightPath(from, CPoint(5, 29), 3, kLButton));
    EXPECT_NEAR(slider->getValue(), 0.5f, 1e-6f);
}

class Buttons : public testing::Test {
  protected:
    COnOffButton* addButton(float value) {
        CBitmap* bitmap = new CBitmap(kButtonBitmap);
        auto* button = kit.add(new COnOffButton(CRect(10, 10, 18, 14), &listener, 5, bitmap));
        bitmap->forget();
        button->setValue(value);
        return button;
    }
    KitFrame kit;
    RecordingListener listener;
};

TEST_F(Buttons, LeftAndRightPressesToggle) {
    COnOffButton* button = addButton(0.0f);
    kit.window().click(CPoint(12, 12), kLButton);
    EXPECT_EQ(button->getValue(), 1.0f);
    kit.window().click(CPoint(12, 12), kRButton);
    EXPECT_EQ(button->getValue(), 0.0f);
    kit.window().click(CPoint(12, 12), kMButton);
    EXPECT_EQ(button->getValue(), 0.0f) << "the middle button does nothing";
    // Two entries for three presses: the middle button does not call the listener either.
    EXPECT_EQ(listener.values, (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(Buttons, OnlyValuesWithAWholePartCountAsOn) {
    const struct {
        // The value is cut towards zero before the test for on. So 0.7 and -0.5 both become 0,
        // count as off and turn to 1, while -1.5 becomes -1, counts as on and turns to 0.
        float before, after;
    } cases[] = {{0.7f, 1.0f}, {1.0f, 0.0f}, {2.5f, 0.0f}, {-1.5f, 0.0f}, {-0.5f, 1.0f}};
    for (const auto& c : cases) {
        COnOffButton* button = addButton(c.before);
        kit.window().click(CPoint(12, 12), kLButton);
        EXPECT_EQ(button->getValue(), c.after) << c.before;
        // The next case puts its button in the same rectangle, so this one has to go first.
        kit.frame().removeView(button);
    }
}

TEST_F(Buttons, TheUpperHalfShowsOffAndTheLowerAnyOtherValue) {
    COnOffButton* button = addButton(0.0f);
    kit.window().expose();
    EXPECT_EQ(kit.screen().pixel(10, 10), kRed);
    // Drawing and pressing judge a value differently: 0.3 is drawn as on, yet a press would treat
    // it as off and set 1.
    button->setValue(0.3f);
    kit.frame().idle();
    EXPECT_EQ(kit.screen().pixel(10, 10), kGreen);
    EXPECT_EQ(kit.screen().pixel(17, 13), kGreen);
}

struct DisplayText {
    float value;
    const char* text;
};

TEST(ParamDisplay, WithoutAConverterShowsTwoDecimals) {
    KitFrame kit;
    auto* display = kit.add(new CParamDisplay(CRect(0, 0, 40, 12)));
    // The float nearest to 12.345 lies slightly above it, hence 12.35.
    for (const DisplayText& c :
         {DisplayText{0.5f, "0.50"}, DisplayText{-3.0f, "-3.00"}, DisplayText{12.345f, "12.35"}}) {
        display->setValue(c.value);
        char text[256];
        display->getText(text);
        EXPECT_STREQ(text, c.text);
    }
}

bool bufferWasClear;
void converter(float value, char* text) {
    // Starts afresh on every call, so the final check speaks for the last call, the one that
    // follows the long text.
    bufferWasClear = true;
    for (int i = 0; i < 256; ++i) bufferWasClear = bufferWasClear && text[i] == 0;
    // A long text first, a short one next: leftovers would show.
    std::strcpy(text, value > 0.5f ? "a rather long text" : "short");
}

TEST(ParamDisplay, TheConverterGetsAClearedBufferEveryTime) {
    KitFrame kit;
    auto* display = kit.add(new CParamDisplay(CRect(0, 0, 40, 12)));
    display->setStringConvert(converter);
    // One buffer serves both calls, so it still holds the long text when the second getText gets
    // it.
    char text[256];
    display->setValue(1.0f);
    display->getText(text);
    display->setValue(0.0f);
    display->getText(text);
    EXPECT_TRUE(bufferWasClear);
    EXPECT_STREQ(text, "short");
}

TEST(ParamDisplay, PaintsItsPieceOfTheBackgroundFromTheBackOffset) {
    KitFrame kit;
    CBitmap* pattern = new CBitmap(kPatternBitmap);
    auto* display = kit.add(new CParamDisplay(CRect(5, 5, 7, 6), pattern));
    pattern->forget();
    // The display is 2 x 1 pixels, so its pixels show the pattern's (2, 1) and (3, 1).
    display->setBackOffset(CPoint(2, 1));
    // Writes nothing into the cleared buffer, so the text stays empty and no ink covers the
    // background.
    display->setStringConvert([](float, char*) {});
    kit.window().expose();
    EXPECT_EQ(kit.screen().pixel(5, 5), 0x12u);
    EXPECT_EQ(kit.screen().pixel(6, 5), 0x13u);
}

TEST(ParamDisplay, AColourChangeFromAnyThreadShowsAtTheNextUpdate) {
    KitFrame kit;
    auto* display = kit.add(new CParamDisplay(CRect(0, 0, 40, 12)));
    kit.window().expose();
    EXPECT_FALSE(display->isDirty());
    // The setter only marks the display as dirty; the drawing, and with it the end of the dirty
    // state, comes with the frame's idle.
    display->setFontColor(kRedCColor);
    EXPECT_TRUE(display->isDirty());
    kit.frame().idle();
    EXPECT_FALSE(display->isDirty());
}

class Meters : public testing::Test {
  protected:
    CVuMeter* addMeter(long style, const CRect& rect) {
        const bool vertical = style & kVertical;
        CBitmap* on = new CBitmap(vertical ? kUprightOnBitmap : kMeterOnBitmap);
        CBitmap* off = new CBitmap(vertical ? kUprightOffBitmap : kMeterOffBitmap);
        // 20 segments over rectangles 20 pixels long in these tests, so one segment is one pixel
        // and litAlong counts segments.
        auto* meter = kit.add(new CVuMeter(rect, on, off, 20, style));
        on->forget();
        off->forget();
        return meter;
    }
    // How many pixels of the meter's top row (or left column) show the on image.
    long litAlong(const CRect& rect, bool horizontal) {
        long lit = 0;
        for (long i = 0; i < (horizontal ? rect.width() : rect.height()); ++i) {
            const uint32_t p = horizontal ? kit.screen().pixel(rect.left + i, rect.top)
                                          : kit.screen().pixel(rect.left, rect.top + i);
            if (p == kWhite) ++lit;
        }
        return lit;
    }
    KitFrame kit;
};

TEST_F(Meters, TheOnImageReachesTheValueInWholeSegments) {
    const CRect rect(0, 0, 20, 3);
    CVuMeter* meter = addMeter(kHorizontal, rect);
    kit.window().expose();
    // The value is rounded to the nearest segment: 0.52 x 20 = 10.4 lights 10 and 0.53 x 20 = 10.6
    // lights 11. Above 1 the meter stays full.
    for (const auto& c :
         {std::pair<float, long>{0.5f, 10}, {0.52f, 10}, {0.53f, 11}, {1.0f, 20}, {1.7f, 20}}) {
        // With a step of the whole range no fall is held back, so a case does not depend on the
        // one before it.
        meter->setDecreaseStepValue(1.0f);
        meter->setValue(c.first);
        kit.frame().idle();
        EXPECT_EQ(litAlong(rect, true), c.second) << c.first;
        EXPECT_EQ(kit.screen().pixel(rect.left, rect.top), kWhite) << "lit from the left";
    }
}

TEST_F(Meters, VerticalMetersFillFromTheBottom) {
    const CRect rect(50, 0, 53, 20);
    CVuMeter* meter = addMeter(kVertical, rect);
    meter->setValue(0.25f);
    kit.window().expose();
    // 0.25 x 20 = 5 segments, the rows 15 to 19.
    EXPECT_EQ(litAlong(rect, false), 5);
    EXPECT_EQ(kit.screen().pixel(50, 19), kWhite);
    EXPECT_EQ(kit.screen().pixel(50, 0), kBlack);
}

TEST_F(Meters, AFallingValueDropsByTheStepPerRedraw) {
    const CRect rect(0, 0, 20, 3);
    CVuMeter* meter = addMeter(kHorizontal, rect);
    meter->setDecreaseStepValue(0.25f);
    meter->setValue(1.0f);
    kit.window().expose();
    meter->setValue(0.0f);
    std::vector<long> shown;
    // The meter stays dirty until the shown value has come down to the set one, so each idle draws
    // one step. A step of 0.25 is 5 segments, which gives 15, 10, 5 and 0.
    while (meter->isDirty()) {
        kit.frame().idle();
        shown.push_back(litAlong(rect, true));
    }
    EXPECT_EQ(shown, (std::vector<long>{15, 10, 5, 0}));
    meter->setValue(0.8f);
    kit.frame().idle();
    EXPECT_EQ(litAlong(rect, true), 16) << "a rising value shows at once";
}

// A view that counts its draws.
class CountingView : public CControl {
  public:
    explicit CountingView(const CRect& rect) : CControl(rect) {}
    void draw(CDrawContext* context) override {
        ++draws;
        context->setFillColor(kBlueCColor);
        context->fillRect(size);
    }
    // Counts without changing the value, so a press alone does not make the view due for a redraw.
    void mouse(CDrawContext*, CPoint&) override { ++presses; }
    int draws = 0;
    int presses = 0;
};

TEST(Frame, IdleRedrawsOnlyChangedViewsOnceThePictureIsPainted) {
    KitFrame kit;
    auto* a = kit.add(new CountingView(CRect(0, 0, 10, 10)));
    auto* b = kit.add(new CountingView(CRect(20, 0, 30, 10)));
    a->setValue(0.3f);
    kit.frame().update();  // not the idle: the window has not been painted
    // Taken as a baseline because the test leaves open whether update() has drawn a. For b it is
    // settled: its single draw after the idle is the first paint.
    const int drawsBefore = a->draws;
    kit.frame().idle();  // delivers the window's first paint
    EXPECT_TRUE(kit.frame().hasBeenPainted());
    EXPECT_EQ(a->draws, drawsBefore + 1);
    EXPECT_EQ(b->draws, 1);
    kit.frame().idle();
    EXPECT_EQ(a->draws + b->draws, drawsBefore + 2) << "nothing changed, nothing drawn";
    // Only b changes now, so a's count has to stand still.
    b->setValue(0.7f);
    kit.frame().idle();
    EXPECT_EQ(a->draws, drawsBefore + 1);
    EXPECT_EQ(b->draws, 2);
    EXPECT_EQ(kit.screen().pixel(25, 5), kBlue) << "shown in the window";
}

TEST(Frame, ThePressGoesToTheTopmostEnabledViewUnderThePointer) {
    KitFrame kit;
    auto* below = kit.add(new CountingView(CRect(0, 0, 30, 30)));
    // Added later, so it lies above the first view where they overlap.
    auto* above = kit.add(new CountingView(CRect(10, 10, 20, 20)));
    kit.window().click(CPoint(15, 15), kLButton);
    EXPECT_EQ(above->presses, 1);
    EXPECT_EQ(below->presses, 0);
    // A view with the mouse disabled does not swallow the press; it falls through to the view
    // below.
    above->setMouseEnabled(false);
    kit.window().click(CPoint(15, 15), kLButton);
    EXPECT_EQ(below->presses, 1);
    kit.window().click(CPoint(50, 50), kLButton);
    EXPECT_EQ(above->presses + below->presses, 2) << "a press on no view goes nowhere";
}

TEST(Frame, AModalViewTakesEveryPressAndUpdateAlone) {
    KitFrame kit;
    auto* other = kit.add(new CountingView(CRect(0, 0, 30, 30)));
    auto* modal = kit.add(new CountingView(CRect(40, 0, 60, 20)));
    kit.window().expose();
    EXPECT_TRUE(kit.frame().setModalView(modal));
    EXPECT_FALSE(kit.frame().setModalView(other)) << "one modal view at a time";
    kit.window().click(CPoint(5, 5), kLButton);
    kit.window().click(CPoint(45, 5), kLButton);
    EXPECT_EQ(other->presses, 0);
    EXPECT_EQ(modal->presses, 1);
    // Both views change, but only the modal one is drawn by the next idle. The other's change is
    // kept, and the first idle after the modal view is cleared draws it: its count goes from 1,
    // the first paint, to 2.
    other->setValue(1.0f);
    modal->setValue(1.0f);
    kit.frame().idle();
    EXPECT_EQ(other->draws, 1);
    EXPECT_EQ(modal->draws, 2);
    EXPECT_TRUE(kit.frame().setModalView(nullptr));
    kit.frame().idle();
    EXPECT_EQ(other->draws, 2);
}

TEST(Frame, ViewsBeyondTheEdgeAreClipped) {
    KitFrame kit;
    // Reaches past the right edge at x 100; its pixels inside the frame must still appear.
    kit.add(new CountingView(CRect(90, 50, 140, 90)));
    kit.window().expose();
    EXPECT_EQ(kit.screen().width(), 100);
    EXPECT_EQ(kit.screen().pixel(99, 59), kBlue);
}

TEST(Frame, TheFrameOwnsItsViewsAndHoldsItsBackground) {
    // The instance counts are compared with these starting values, so objects alive before the
    // test do not matter.
    const long views = CView::instances();
    const long bitmaps = CBitmap::instances();
    {
        KitFrame kit;
        CBitmap* panel = new CBitmap(kPanelBitmap);
        kit.frame().setBackground(panel);
        // The frame's hold on its background keeps the panel alive, so it can still be handed to
        // the display below.
        panel->forget();
        kit.add(new CountingView(CRect(0, 0, 5, 5)));
        kit.add(new CParamDisplay(CRect(0, 0, 5, 5), panel));
        // Just the two added views: the frame itself is not in this count.
        EXPECT_EQ(CView::instances(), views + 2);
        kit.window().expose();
        EXPECT_EQ(kit.screen().pixel(30, 10), kGrey);
    }
    EXPECT_EQ(CView::instances(), views);
    EXPECT_EQ(CBitmap::instances(), bitmaps);
}

class Splash : public testing::Test {
  protected:
    Splash() {
        CBitmap* panel = new CBitmap(kPanelBitmap);
        // The first rectangle is the zone that takes the opening press, the later one the place of
        // the picture; 9 is the tag the listener gets.
        splash = new CSplashScreen(CRect(0, 50, 30, 60), &listener, 9, panel, CRect(30, 20, 70, 40),
                                   CPoint(0, 0));
        panel->forget();
        // Lies inside the picture's rectangle and is added before the splash screen, so the
        // picture covers it when shown. The blue there tells the tests whether the picture is up.
        under = kit.add(new CountingView(CRect(40, 25, 60, 35)));
        kit.add(splash);
        kit.window().expose();
    }
    KitFrame kit;
    RecordingListener listener;
    CSplashScreen* splash;
    CountingView* under;
};

TEST_F(Splash, APressOnTheZoneShowsThePictureAsTheModalView) {
    EXPECT_EQ(kit.screen().pixel(45, 30), kBlue);
    kit.window().click(CPoint(5, 55), kLButton);
    EXPECT_EQ(splash->getValue(), 1.0f);
    EXPECT_EQ(kit.frame().getModalView(), splash);
    // While shown, the view's size is the picture's rectangle instead of the zone, so the zone no
    // longer takes presses.
    EXPECT_EQ(splash->getViewSize(), CRect(30, 20, 70, 40));
    EXPECT_EQ(kit.screen().pixel(45, 30), kGrey) << "shown at once";
    EXPECT_EQ(listener.tags, std::vector<long>{9});
}

TEST_F(Splash, WhileShownOnlyPressesOnThePictureCount) {
    kit.window().click(CPoint(5, 55), kLButton);
    kit.window().click(CPoint(5, 55), kLButton);  // the zone lies outside the picture
    kit.window().click(CPoint(80, 5), kLButton);
    EXPECT_EQ(splash->getValue(), 1.0f);
    // The right button hides the picture too, and the press ends there: the covered view must not
    // receive it.
    kit.window().click(CPoint(45, 30), kRButton);  // on the picture, above the view
    EXPECT_EQ(under->presses, 0);
    EXPECT_EQ(splash->getValue(), 0.0f);
}

TEST_F(Splash, HidingRedrawsTheWholeFrame) {
    kit.window().click(CPoint(5, 55), kLButton);
    under->setValue(0.5f);  // changed meanwhile; the modal idle does not draw it
    kit.frame().idle();
    // Read after the modal idle, so the single further draw must come from hiding the picture.
    const int draws = under->draws;
    kit.window().click(CPoint(35, 25), kLButton);
    EXPECT_EQ(under->draws, draws + 1);
    EXPECT_EQ(kit.screen().pixel(45, 30), kBlue);
    // Inside the picture's rectangle but outside the blue view, so only a redraw of the frame
    // itself can clear the grey here.
    EXPECT_EQ(kit.screen().pixel(32, 22), kBlack) << "the frame without a background";
    EXPECT_EQ(kit.frame().getModalView(), nullptr);
    EXPECT_EQ(splash->getViewSize(), CRect(0, 50, 30, 60));
    // One call for showing and one for hiding.
    EXPECT_EQ(listener.tags.size(), 2u);
}

}  // namespace
