// Editors on several threads at once, as hosts run them that give each plug-in window a
// thread of its own or keep several plug-ins in one process, with the one X error handler
// of the process shared between the host and the plug-ins. scripts/test runs this program
// under ThreadSanitizer as well.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/test_host.h"
#include "tests/x11/x11_test_display.h"

namespace {

// Every X error that reaches the host's handler, and on which connection.
std::mutex seenLock;
std::vector<Display*> seenByHost;

int hostHandler(Display* display, XErrorEvent*) {
    std::lock_guard<std::mutex> hold(seenLock);
    seenByHost.push_back(display);
    return 0;
}

// The host installs its handler when it starts, before it loads any plug-in.
const bool hostHandlerInstalled = (XSetErrorHandler(&hostHandler), true);

std::vector<Display*> takeSeenByHost() {
    std::lock_guard<std::mutex> hold(seenLock);
    std::vector<Display*> seen;
    seen.swap(seenByHost);
    return seen;
}

// One host thread's window: a connection and a top-level window of its own, the parent
// that effEditOpen gets.
class HostWindow {
  public:
    HostWindow() : display(XOpenDisplay(nullptr)) {
        if (!display) return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 302, 311, 0, 0, 0);
        XSelectInput(display, window, StructureNotifyMask);
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~HostWindow() {
        if (!display) return;
        if (window) XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    void* parent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }
    // The host's own events, read as its event loop does.
    void pump() {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
    // The host closes its window before it tells the plug-in: the editor's window goes
    // with it on the server.
    void destroy() {
        XDestroyWindow(display, window);
        XSync(display, False);
        window = 0;
    }

    Display* const display;
    Window window = 0;
};

// The host's own mistakes on its own connection: requests on a window that is gone.
class HostMistakes {
  public:
    HostMistakes() : window(display.window) { display.destroy(); }
    void make() {
        XMapWindow(display.display, window);
        XSync(display.display, False);
        ++made;
    }
    // What the host's handler has seen is exactly those mistakes, on its connection.
    void expectSeenByTheHostAlone() {
        const std::vector<Display*> seen = takeSeenByHost();
        EXPECT_EQ(seen.size(), made) << "every error of the host's and none of ours";
        for (Display* display : seen) EXPECT_EQ(display, this->display.display);
        made = 0;
    }

  private:
    HostWindow display;
    const Window window;
    size_t made = 0;
};

// Ends the program when the threads under test have not all finished in a generous time:
// a thread that hangs, in the trap or in the host's own Xlib call, cannot be joined.
class HangWatch {
  public:
    explicit HangWatch(const char* what)
        : watch([this, what] {
              std::unique_lock<std::mutex> hold(lock);
              if (!ended.wait_for(hold, std::chrono::minutes(3), [this] { return done; })) {
                  std::fprintf(stderr, "%s: still running after three minutes\n", what);
                  std::fflush(stderr);
                  _exit(1);
              }
          }) {}
    ~HangWatch() {
        {
            std::lock_guard<std::mutex> hold(lock);
            done = true;
        }
        ended.notify_one();
        watch.join();
    }

  private:
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::thread watch;
};

// Runs body(i) on count threads at once while this thread, the host's, makes mistakes of
// its own on its connection.
void runTogether(int count, const std::function<void(int)>& body, HostMistakes& host) {
    HangWatch watch("editor threads and host");
    std::atomic<int> running{count};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] {
            body(i);
            running.fetch_sub(1, std::memory_order_relaxed);
        });
    while (running.load(std::memory_order_relaxed) > 0) {
        host.make();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (std::thread& thread : threads) thread.join();
}

const char* const libraries[] = {"Kiv_Balvetta", "Kiv_Lumaphase", "Kiv_Spatiora",
                                 "Kiv_Dualmira", "Kiv_Balvetta",  "Kiv_Dualmira"};
constexpr int kRounds = 4;

// Sound through the effect and a parameter change, as the host's threads give them, and
// the editor idled to show them.
void drive(PluginHost& host, int step) {
    StereoBuffer in = testSignal(256, static_cast<unsigned>(step + 1)), out(256);
    host.processReplacing(in.channels(), out.channels(), 256);
    host.setParameter(0, static_cast<float>(step % 10) / 10.0f);
    host.dispatch(effEditIdle);
}
void drive(HostedPlugin& host, int step) {
    StereoBuffer in = testSignal(256, static_cast<unsigned>(step + 1)), out(256);
    host.process(in.channels(), out.channels(), 256);
    host.setParameter(0, static_cast<float>(step % 10) / 10.0f);
    host.idleEditor();
}

// Idles the editor until its window shows more than the black background; with many
// threads on few cores the first picture can take a while.
bool painted(EditorWindow& window) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < limit) {
        for (uint8_t byte : window.picture().rgb)
            if (byte) return true;
        window.idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(X11EditorThreads, EditorsOpenedDrivenAndClosedOnSeveralThreadsAtOnce) {
    HostMistakes host;
    std::vector<std::unique_ptr<HostedPlugin>> plugins;
    HostSettings settings;
    settings.blockSize = 256;
    for (const char* library : libraries) {
        plugins.push_back(loadHosted(library, settings));
        ASSERT_TRUE(plugins.back());
    }
    runTogether(
        static_cast<int>(plugins.size()),
        [&](int i) {
            HostedPlugin& plugin = *plugins[static_cast<size_t>(i)];
            for (int round = 0; round < kRounds; ++round) {
                std::string error;
                auto window = EditorWindow::open(plugin, libraries[i], error);
                ASSERT_TRUE(window) << error;
                for (int step = 0; step < 10; ++step) {
                    drive(plugin, step);
                    window->idle();
                }
                EXPECT_TRUE(painted(*window)) << libraries[i];
                // The controller's swap switch, toggled through the window system; the
                // press reaches the editor at one of the next idles.
                if (i % 4 == 0) {
                    const size_t before = plugin.automation().size();
                    window->click(212, 254);
                    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                    while (plugin.automation().size() == before &&
                           std::chrono::steady_clock::now() < limit) {
                        window->idle();
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    }
                }
                window->idle();
            }
        },
        host);
    // Every round's click reached the controllers' hosts as automation.
    for (size_t i = 0; i < plugins.size(); i += 4)
        EXPECT_EQ(plugins[i]->automation().size(), static_cast<size_t>(kRounds)) << i;
    host.expectSeenByTheHostAlone();
}

// The host destroys each window before effEditClose, on four threads at once: from the
// editor's thread between two idles, and from another thread while the editor idles, so
// that the editor's requests on its window fail on its own connection wherever they are.
// Last, an editor opened on a window that is gone already, whose first request fails.
TEST(X11EditorThreads, HostsThatDestroyTheirWindowsFirstOnFourThreads) {
    HostMistakes host;
    std::vector<std::unique_ptr<PluginHost>> plugins;
    for (int i = 0; i < 4; ++i) {
        plugins.push_back(loadPlugin(libraries[i]));
        ASSERT_TRUE(plugins.back());
        plugins.back()->start(44100.0f, 256);
    }
    runTogether(
        4,
        [&](int i) {
            PluginHost& plugin = *plugins[static_cast<size_t>(i)];
            Window gone = 0;
            for (int round = 0; round < 2 * kRounds; ++round) {
                HostWindow window;
                ASSERT_TRUE(window.display);
                ASSERT_EQ(plugin.dispatch(effEditOpen, 0, 0, window.parent()), 1);
                for (int step = 0; step < 3; ++step) drive(plugin, step);
                window.pump();
                gone = window.window;
                if (round % 2 == 0) {
                    window.destroy();
                } else {
                    std::atomic<bool> destroyed{false};
                    std::thread destroyer([&destroyed, gone, round] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(round));
                        Display* other = XOpenDisplay(nullptr);
                        XDestroyWindow(other, gone);
                        XCloseDisplay(other);
                        destroyed.store(true, std::memory_order_relaxed);
                    });
                    for (int step = 0; !destroyed.load(std::memory_order_relaxed); ++step)
                        drive(plugin, step);
                    destroyer.join();
                    window.window = 0;
                }
                for (int step = 0; step < 3; ++step) drive(plugin, step);
                plugin.dispatch(effEditClose);
            }
            ASSERT_EQ(plugin.dispatch(effEditOpen, 0, 0,
                                      reinterpret_cast<void*>(static_cast<uintptr_t>(gone))),
                      1);
            for (int step = 0; step < 3; ++step) drive(plugin, step);
            plugin.dispatch(effEditClose);
        },
        host);
    host.expectSeenByTheHostAlone();
}

// The handler the plug-ins put in place stays valid once they are unloaded, and still
// hands the host's errors to the host.
TEST(X11EditorThreads, TheHostsErrorsReachItsHandlerOnceThePlugInsAreUnloaded) {
    HangWatch watch("unloaded plug-ins");
    HostMistakes host;
    {
        auto plugin = loadPlugin("Kiv_Spatiora");
        ASSERT_TRUE(plugin);
        HostWindow window;
        ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, window.parent()), 1);
        plugin->dispatch(effEditIdle);
        plugin->dispatch(effEditClose);
    }
    for (int i = 0; i < 3; ++i) host.make();
    host.expectSeenByTheHostAlone();
    // They went through the plug-in's handler, which is still in place.
    const XErrorHandler first = XSetErrorHandler(&hostHandler);
    XSetErrorHandler(first);
    EXPECT_NE(first, &hostHandler);
}

}  // namespace
