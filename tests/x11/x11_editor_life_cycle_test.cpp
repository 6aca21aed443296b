// Opening and closing editors in X windows: nothing of them stays on the server, and a
// host that destroys its window before closing the editor does not bring us down.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "tests/support/test_host.h"
#include "tests/x11/x11_test_display.h"

namespace {

const char* const libraries[] = {"Kiv_Balvetta", "Kiv_Lumaphase", "Kiv_Spatiora", "Kiv_Dualmira"};

void* parentOf(Window window) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(window));
}

class X11EditorLifeCycle : public testing::Test {
  protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_TRUE(display);
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
    }
    Window newParent() {
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 400, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
        return window;
    }
    int childrenOf(Window window) {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        XQueryTree(display, window, &root, &parent, &children, &count);
        if (children) XFree(children);
        return static_cast<int>(count);
    }

    Display* display = nullptr;
};

TEST_F(X11EditorLifeCycle, TwoHundredOpensAndClosesOfEachEditorLeaveNoWindowBehind) {
    std::vector<std::unique_ptr<PluginHost>> hosts;
    for (const char* library : libraries) {
        hosts.push_back(loadPlugin(library));
        ASSERT_TRUE(hosts.back());
    }
    const Window parent = newParent();
    const int before = windowCount(display);
    for (int round = 0; round < 200; ++round)
        for (auto& host : hosts) {
            ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, parentOf(parent)), 1);
            ASSERT_EQ(childrenOf(parent), 1) << "the editor's window is in the host's";
            host->dispatch(effEditIdle);
            host->dispatch(effEditClose);
        }
    EXPECT_EQ(childrenOf(parent), 0);
    EXPECT_EQ(windowCount(display), before);
}

TEST_F(X11EditorLifeCycle, AParentDestroyedBeforeTheCloseLeavesTheEditorClosingQuietly) {
    for (const char* library : libraries) {
        auto host = loadPlugin(library);
        ASSERT_TRUE(host);
        const Window parent = newParent();
        ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, parentOf(parent)), 1);
        host->dispatch(effEditIdle);
        XDestroyWindow(display, parent);
        XSync(display, False);
        host->dispatch(effEditIdle);  // may or may not have seen the window go yet
        host->setParameter(0, 0.25f);
        host->dispatch(effEditIdle);
        host->dispatch(effEditClose);
        // The next host window works as the first did.
        const Window next = newParent();
        ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, parentOf(next)), 1);
        EXPECT_EQ(childrenOf(next), 1) << library;
        host->dispatch(effEditClose);
        XDestroyWindow(display, next);
    }
}

// The host's window goes away while a slider follows a held button: the drag ends (the
// idle that runs it returns) and the editor closes quietly.
TEST_F(X11EditorLifeCycle, AParentDestroyedDuringADragEndsTheDrag) {
    KIV_SKIP_WITHOUT_XDOTOOL();
    auto host = loadPlugin("Kiv_Balvetta");
    ASSERT_TRUE(host);
    const Window parent = newParent();
    ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, parentOf(parent)), 1);
    for (int i = 0; i < 5; ++i) host->dispatch(effEditIdle);
    const std::string id = std::to_string(parent);
    // The width slider's handle, pressed, moved and held.
    const std::string press = "xdotool mousemove --window " + id +
                              " 150 65 mousedown 1 sleep 0.05 mousemove --window " + id + " 140 65";
    ASSERT_EQ(std::system(press.c_str()), 0);
    std::thread destroyer([parent] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Display* other = XOpenDisplay(nullptr);
        XDestroyWindow(other, parent);
        XCloseDisplay(other);
    });
    host->dispatch(effEditIdle);  // runs the drag until the window is gone
    destroyer.join();
    EXPECT_FALSE(host->automation().empty()) << "the drag was under way";
    EXPECT_EQ(std::system("xdotool mouseup 1"), 0);
    host->dispatch(effEditIdle);
    host->dispatch(effEditClose);
    EXPECT_EQ(childrenOf(DefaultRootWindow(display)), 0);
}

TEST_F(X11EditorLifeCycle, AParentThatIsNoWindowGivesAHeadlessEditor) {
    auto host = loadPlugin("Kiv_Balvetta");
    ASSERT_TRUE(host);
    const int before = windowCount(display);
    const Window missing = newParent();
    XDestroyWindow(display, missing);
    XSync(display, False);
    ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, parentOf(missing)), 1);
    host->dispatch(effEditIdle);
    EXPECT_EQ(windowCount(display), before);
    host->dispatch(effEditClose);
}

}  // namespace
