// The hand-over between processing and the editor: work runs only while the editor is
// open, and closing waits for work that found it open.
#include "frame/editor_hand_over.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(EditorHandOver, WorkRunsOnlyWhileOpen) {
    EditorHandOver handOver;
    int runs = 0;
    EXPECT_FALSE(handOver.handOver([&] { ++runs; }));
    handOver.open();
    EXPECT_EQ(handOver, 1);
    EXPECT_TRUE(handOver.handOver([&] { ++runs; }));
    handOver.close();
    EXPECT_EQ(handOver, 0);
    EXPECT_FALSE(handOver.handOver([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    handOver = 1;  // the flag's old spelling
    EXPECT_TRUE(handOver.isOpen());
    handOver = 0;
    EXPECT_FALSE(handOver.isOpen());
}

TEST(EditorHandOver, CloseWaitsForWorkThatFoundTheEditorOpen) {
    EditorHandOver handOver;
    handOver.open();
    std::atomic<bool> inside{false}, closeReturned{false};
    bool closedWhileInside = true;
    std::thread audio([&] {
        handOver.handOver([&] {
            inside = true;
            // Hold the hand-over until the closing thread has cleared the flag.
            while (handOver.isOpen()) std::this_thread::yield();
            // A close that did not wait returns within these turns.
            for (int turn = 0; turn < 100000 && !closeReturned; ++turn) std::this_thread::yield();
            closedWhileInside = closeReturned.load();
        });
    });
    while (!inside) std::this_thread::yield();
    std::thread editor([&] {
        handOver.close();
        closeReturned = true;
    });
    audio.join();
    editor.join();
    EXPECT_FALSE(closedWhileInside) << "close returned while a hand-over was running";
    EXPECT_TRUE(closeReturned);
}

}  // namespace
