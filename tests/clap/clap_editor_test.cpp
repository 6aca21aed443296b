// A CLAP editor in a real X window of kivhost's CLAP host: it registers its idle timer and
// its X connection with the host while open and takes them back when closed, and a click
// on a switch reaches the host as a gesture around the new value, from flush while no
// block is processed and from the next block while processing.
#include <gtest/gtest.h>

#include "tests/clap/clap_test_support.h"
#include "tests/support/test_host.h"
#include "tests/x11/x11_test_display.h"

namespace {

using Edit = ClapHostedPlugin::Edit;
using Kind = ClapHostedPlugin::EditKind;

// The edits as text: "begin 6", "value 6 = 1", "end 6".
std::vector<std::string> described(const std::vector<Edit>& edits) {
    std::vector<std::string> lines;
    for (const Edit& edit : edits) {
        const std::string index = std::to_string(edit.index);
        if (edit.kind == Kind::value)
            lines.push_back("value " + index + " = " + std::to_string(edit.value));
        else
            lines.push_back((edit.kind == Kind::begin ? "begin " : "end ") + index);
    }
    return lines;
}

std::vector<std::string> switched(int index, double value) {
    return described(
        {{Kind::begin, index, 0.0}, {Kind::value, index, value}, {Kind::end, index, 0.0}});
}

// Balvetta's phase switch (parameter 6).
constexpr int kSwitchX = 212, kSwitchY = 254, kSwitch = 6;

TEST(ClapEditor, RegistersWithTheHostWhileOpenAndSendsClicksAsGestures) {
    auto clap = loadClap("Kiv_Balvetta");
    ASSERT_TRUE(clap);
    std::string error;
    {
        auto window = EditorWindow::open(*clap, "clap editor", error);
        ASSERT_TRUE(window) << error;
        EXPECT_EQ(clap->timerCount(), 1);
        EXPECT_EQ(clap->descriptorCount(), 1) << "its X connection";

        window->click(kSwitchX, kSwitchY);
        window->idle();  // the editor reads the click and asks for a flush
        window->idle();  // which the host makes
        EXPECT_EQ(described(clap->edits()), switched(kSwitch, 1.0));
        EXPECT_EQ(clap->parameter(kSwitch), 1.0f) << "the effect has the editor's value";

        clap->resume();
        window->click(kSwitchX, kSwitchY);
        window->idle();
        StereoBuffer in = testSignal(64), out(64);
        clap->process(in.channels(), out.channels(), 64);
        std::vector<std::string> expected = switched(kSwitch, 1.0);
        for (const std::string& edit : switched(kSwitch, 0.0)) expected.push_back(edit);
        EXPECT_EQ(described(clap->edits()), expected) << "out of the block";
        window->idle();
        EXPECT_EQ(described(clap->edits()), expected) << "sent once";
        const std::vector<AutomationEvent> automation = clap->automation();
        ASSERT_EQ(automation.size(), 2u);
        EXPECT_EQ(automation[1].index, kSwitch);
        EXPECT_EQ(automation[1].value, 0.0f);
    }
    EXPECT_EQ(clap->timerCount(), 0);
    EXPECT_EQ(clap->descriptorCount(), 0);
    // And it opens again.
    auto again = EditorWindow::open(*clap, "clap editor", error);
    ASSERT_TRUE(again) << error;
    EXPECT_TRUE(matchesGolden(again->picture(), goldenPicture("controller", "balvetta_factory")));
}

}  // namespace
