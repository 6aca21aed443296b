// A CLAP editor's edits while another thread processes blocks, as hosts run them: clicks
// on the editor's thread, blocks with the host's own changes on an audio thread that
// takes the edits out, and the host's main-thread questions between them. Built alone so
// that scripts/test runs it under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/clap/clap_test_support.h"
#include "tests/support/test_host.h"
#include "tests/x11/x11_test_display.h"

namespace {

TEST(ClapEditorThreads, EditsReachTheHostWhileAnotherThreadProcesses) {
    auto clap = loadClap("Kiv_Balvetta");
    ASSERT_TRUE(clap);
    clap->resume();
    std::string error;
    auto window = EditorWindow::open(*clap, "clap threads", error);
    ASSERT_TRUE(window) << error;
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        StereoBuffer in = testSignal(128), out(128);
        while (!stop) clap->process(in.channels(), out.channels(), 128);
    });
    constexpr int kClicks = 20;
    for (int i = 0; i < kClicks; ++i) {
        window->click(212, 254);
        window->idle();
        clap->setParameter(0, 0.25f + 0.01f * i);
        clap->parameterDisplay(0);
        window->idle();
    }
    stop = true;
    audio.join();
    window.reset();
    const auto edits = clap->edits();
    // Each value taken a whole gesture; clicks that came between two blocks send the last
    // value they left (the queue keeps one per parameter), so there may be fewer.
    ASSERT_EQ(edits.size() % 3, 0u);
    ASSERT_GE(edits.size(), 3u);
    for (size_t at = 0; at < edits.size(); at += 3) {
        EXPECT_EQ(edits[at].kind, ClapHostedPlugin::EditKind::begin);
        EXPECT_EQ(edits[at + 1].kind, ClapHostedPlugin::EditKind::value);
        EXPECT_EQ(edits[at + 2].kind, ClapHostedPlugin::EditKind::end);
        EXPECT_TRUE(edits[at + 1].value == 0.0 || edits[at + 1].value == 1.0);
        for (size_t i = at; i < at + 3; ++i) EXPECT_EQ(edits[i].index, 6);
    }
    EXPECT_LE(edits.size(), 3u * kClicks);
    EXPECT_EQ(clap->parameter(6), 0.0f) << "an even number of clicks";
    EXPECT_EQ(edits[edits.size() - 2].value, 0.0) << "the host has the last value";
}

}  // namespace
