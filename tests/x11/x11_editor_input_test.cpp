// Real pointer and key events (xdotool through the X server) on the controller's editor
// reach the host as automation and change what the window shows.
#include <gtest/gtest.h>

#include "tests/support/test_host.h"
#include "tests/x11/x11_test_display.h"

namespace {

// The controller's parameters and where its editor shows them.
constexpr VstInt32 kWidth = 0;
// The parameter that the swap switch turns between 0 and 1.
constexpr VstInt32 kPhase = 6;
const char* const kWidthHandleY = "65";  // the width slider's handle, centred at 0.5
// Window coordinates are kept as strings because they go to xdotool as command words.
const char* const kSwapX = "212";
const char* const kSwapY = "254";

// Hosts the controller in the test's own process with its editor in an X window. A test sends
// input with run(), then reads what the host recorded and what the window shows, with the factory
// picture as the state to compare with.
class X11EditorInput : public testing::Test {
  protected:
    void SetUp() override {
        KIV_SKIP_WITHOUT_XDOTOOL();
        host = loadHosted("Kiv_Balvetta");
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
        // host and window without checking them.
        ASSERT_TRUE(host);
        std::string error;
        window = EditorWindow::open(*host, "balvetta", error);
        ASSERT_TRUE(window) << error;
        ASSERT_TRUE(readPng(goldenPicture("controller", "balvetta_factory"), factory, error));
        // The editor must start out exactly as the factory picture, so that a later difference
        // comes from the input.
        ASSERT_TRUE(window->picture() == factory);
    }
    // The tests read automation and pictures right after this returns, so they rely on the events
    // having been handled by then.
    bool run(const std::vector<std::string>& arguments) { return xdotool(*window, arguments); }
    std::string id() const { return std::to_string(window->id()); }
    // Gives the values in the order they were recorded since the plug-in was loaded, so
    // expectations add up over several run() calls in one test.
    std::vector<float> automationOf(VstInt32 index) const {
        std::vector<float> values;
        for (const AutomationEvent& event : host->automation())
            if (event.index == index) values.push_back(event.value);
        return values;
    }
    // A press at from, moves to each x in turn along the handle's row, a release.
    std::vector<std::string> dragAlongWidth(const std::vector<int>& xs, bool shiftAfterFirst) {
        std::vector<std::string> words = {
            "mousemove", "--window", id(), "150", kWidthHandleY, "sleep", "0.1", "mousedown", "1"};
        for (size_t i = 0; i < xs.size(); ++i) {
            // Shift goes down between the first and second move, so xs needs at least two entries
            // for it to matter. For 140, 130: press at 150, move to 140, Shift down, move to 130,
            // release.
            if (shiftAfterFirst && i == 1) words.insert(words.end(), {"keydown", "shift"});
            words.insert(words.end(), {"sleep", "0.05", "mousemove", "--window", id(),
                                       std::to_string(xs[i]), kWidthHandleY});
        }
        words.insert(words.end(), {"sleep", "0.05", "mouseup", "1"});
        // Key state belongs to the X server, so a Shift left down would carry over into later
        // input.
        if (shiftAfterFirst) words.insert(words.end(), {"keyup", "shift"});
        return words;
    }

    // Declared before window, so that the window opened on this plug-in is destroyed first.
    std::unique_ptr<HostedPlugin> host;
    std::unique_ptr<EditorWindow> window;
    RgbImage factory;
};

TEST_F(X11EditorInput, AClickOnTheSwapSwitchTurnsItOnAndBackOff) {
    ASSERT_TRUE(run({"mousemove", "--window", id(), kSwapX, kSwapY, "click", "1"}));
    EXPECT_EQ(automationOf(kPhase), std::vector<float>{1.0f});
    EXPECT_EQ(host->parameter(kPhase), 1.0f);
    EXPECT_FALSE(window->picture() == factory) << "the switch shows its other half";
    // The right button toggles switches as well.
    ASSERT_TRUE(run({"click", "3"}));
    // The pointer was not moved again: the right click lands where the first run() left it.
    EXPECT_EQ(automationOf(kPhase), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_TRUE(window->picture() == factory);
}

TEST_F(X11EditorInput, DraggingTheWidthHandleLeftRaisesTheWidthStepByStep) {
    ASSERT_TRUE(run(dragAlongWidth({140, 130, 120, 110}, false)));
    const std::vector<float> values = automationOf(kWidth);
    ASSERT_EQ(values.size(), 4u) << "one change for each move";
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
    // The handle starts at 0.5, so even the first move of ten pixels to the left must have raised
    // the value.
    EXPECT_GT(values.front(), 0.5f);
    EXPECT_EQ(host->parameter(kWidth), values.back());
    EXPECT_FALSE(window->picture() == factory);
    // Moving without the button held changes nothing.
    ASSERT_TRUE(run({"mousemove", "--window", id(), "200", kWidthHandleY}));
    EXPECT_EQ(automationOf(kWidth).size(), 4u);
}

TEST_F(X11EditorInput, WithShiftHeldTheHandleMovesTenTimesSlower) {
    ASSERT_TRUE(run(dragAlongWidth({140, 130}, false)));
    const std::vector<float> coarse = automationOf(kWidth);
    ASSERT_EQ(coarse.size(), 2u);
    // The window goes before the host it was opened on. SetUp() alone would replace the host
    // first, while the old window still existed.
    window.reset();  // a fresh editor at the factory width
    host.reset();
    SetUp();
    ASSERT_TRUE(run(dragAlongWidth({140, 130}, true)));
    const std::vector<float> fine = automationOf(kWidth);
    ASSERT_EQ(fine.size(), 2u);
    EXPECT_FLOAT_EQ(fine[0], coarse[0]) << "the first move is made before Shift";
    // The same ten pixels are compared as steps, not as end values: a coarse step of 0.1 would
    // call for a fine one of 0.01. The tolerance takes up float rounding.
    EXPECT_NEAR(fine[1] - fine[0], (coarse[1] - coarse[0]) / 10.0f, 1e-6f);
}

TEST_F(X11EditorInput, AnAltClickSetsTheDefaultWidth) {
    ASSERT_TRUE(run(dragAlongWidth({120}, false)));
    // Without a width that has really moved, the Alt click below would prove nothing.
    ASSERT_NE(host->parameter(kWidth), 0.5f);
    // The click is at 70, far from the handle's default place at 150, so a result of 0.5 cannot
    // come from the pointer's position.
    ASSERT_TRUE(run({"mousemove", "--window", id(), "70", kWidthHandleY, "keydown", "alt", "click",
                     "1", "keyup", "alt"}));
    EXPECT_EQ(automationOf(kWidth).back(), 0.5f);
    EXPECT_TRUE(window->picture() == factory);
}

TEST_F(X11EditorInput, TheAboutPanelOpensOnTheTitleAndClosesOnAClickInIt) {
    ASSERT_TRUE(run({"mousemove", "--window", id(), "147", "292", "click", "1"}));
    EXPECT_TRUE(matchesGolden(window->picture(), goldenPicture("controller", "balvetta_about")));
    ASSERT_TRUE(run({"mousemove", "--window", id(), "150", "150", "click", "1"}));
    EXPECT_TRUE(window->picture() == factory);
    // Checks the automation of all parameters, over both the opening and the closing click.
    EXPECT_TRUE(host->automation().empty()) << "the panel sends nothing to the host";
}

}  // namespace
