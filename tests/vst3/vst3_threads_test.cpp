// A VST 3 instance on a host's two threads at once: blocks with parameter changes on the
// audio thread, while the UI thread sets and reads values and their texts, changes the
// program, saves and restores the state and idles the open editor through the run loop.
// scripts/test runs this program under ThreadSanitizer.
// gtest before Xlib, whose None macro would break it.
// clang-format off
#include <gtest/gtest.h>
#include <X11/Xlib.h>
// clang-format on

#include <atomic>
#include <thread>

#include "tests/support/xvfb_display.h"
#include "tests/vst3/vst3_fixture.h"

using namespace vst3;

namespace {

testing::Environment* const xvfb = testing::AddGlobalTestEnvironment(new XvfbDisplay);

TEST(Vst3Threads, ProcessingGoesOnWhileTheHostWorksTheControllerAndTheEditor) {
    for (const char* library : {"Kiv_Spatiora", "Kiv_Lumaphase"}) {
        Vst3Fixture plugin(library);
        ASSERT_TRUE(plugin.made());
        plugin.start(44100.0, 256);
        const auto programParameter =
            static_cast<ParamID>(plugin.controller->getParameterCount() - 1);
        const int parameters = static_cast<int>(programParameter);
        const std::vector<uint8_t> saved = plugin.state();

        Display* display = XOpenDisplay(nullptr);
        ASSERT_TRUE(display);
        const Window parent =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 302, 214, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
        Vst3PlugFrame frame;
        IPlugView* view = plugin.controller->createView(kEditorViewName);
        ASSERT_TRUE(view);
        ASSERT_EQ(view->setFrame(&frame), kResultOk);
        ASSERT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
                                 kPlatformTypeX11EmbedWindowID),
                  kResultOk);

        std::atomic<bool> stop{false};
        std::atomic<int> blocks{0};
        std::thread audio([&] {
            StereoBuffer in = testSignal(256), out(256);
            for (int i = 0; !stop.load(); ++i) {
                const auto id = static_cast<ParamID>(i % parameters);
                EXPECT_EQ(plugin.run(in, out, 0, 256, {{id, 0, (i % 5) / 4.0}}), kResultOk);
                ++blocks;
            }
        });
        for (int round = 0; round < 200; ++round) {
            const auto id = static_cast<ParamID>(round % parameters);
            plugin.controller->setParamNormalized(id, (round % 3) / 2.0);
            plugin.controller->getParamNormalized(id);
            String128 text;
            plugin.controller->getParamStringByValue(id, 0.25, text);
            if (round % 40 == 0) plugin.controller->setParamNormalized(programParameter, 1.0);
            if (round % 40 == 20) plugin.controller->setParamNormalized(programParameter, 0.0);
            if (round % 25 == 0) {
                plugin.state();
                EXPECT_EQ(plugin.setState(saved), kResultOk);
            }
            frame.runLoop.turn();
        }
        // Until the audio thread has had its share, however the threads were scheduled.
        while (blocks.load() < 200) frame.runLoop.turn();
        stop = true;
        audio.join();
        view->setFrame(nullptr);
        view->removed();
        view->release();
        XDestroyWindow(display, parent);
        XCloseDisplay(display);
    }
}

}  // namespace
