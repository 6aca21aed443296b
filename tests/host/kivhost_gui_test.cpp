// kivhost gui ends promptly however it is asked to: on every terminating signal, also
// while a block of a sound of a very low rate is playing, and when another client destroys
// its window. The tests run it on an Xvfb of their own.
// clang-format off
#include <gtest/gtest.h>
#include <X11/Xlib.h>
// clang-format on
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/test_host.h"
#include "tests/support/xvfb_display.h"

extern char** environ;

namespace {

[[maybe_unused]] const testing::Environment* const xvfb =
    testing::AddGlobalTestEnvironment(new XvfbDisplay);

// A mono 16-bit WAV file of the given rate and frames.
void writeWav(const std::string& path, uint32_t rate, uint32_t frames) {
    std::ofstream file(path, std::ios::binary);
    auto word = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    file.write("RIFF", 4);
    word(36 + 2 * frames, 4);
    file.write("WAVEfmt ", 8);
    word(16, 4), word(1, 2), word(1, 2), word(rate, 4), word(2 * rate, 4), word(2, 2);
    word(16, 2);
    file.write("data", 4);
    word(2 * frames, 4);
    for (uint32_t i = 0; i < frames; ++i) word(i % 2 ? 0x1000 : 0xf000, 2);
}

// kivhost gui in the background.
class Gui {
  public:
    explicit Gui(std::vector<std::string> words) {
        words.insert(words.begin(), {kivhostPath(), "gui"});
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(&word[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, capture.path("err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Gui() {
        if (started && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    void signal(int number) { kill(pid, number); }
    // Its exit code, or -1 if it still runs after a minute (a hung run waits far longer).
    int wait() {
        for (int step = 0; step < 6000; ++step) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    std::string err() const { return readBytes(capture.path("err")); }
    bool started = false;

  private:
    TemporaryFolder capture;
    pid_t pid = 0;
    bool ended = false;
};

// The mapped top-level window named name, waited for up to a minute; 0 if none came.
Window windowNamed(Display* display, const std::string& name) {
    for (int attempt = 0; attempt < 6000; ++attempt) {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* title = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(display, children[i], &title) && title && name == title &&
                XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            if (title) XFree(title);
        }
        if (children) XFree(children);
        if (found) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

TEST(KivhostGuiEnds, OnEverySignalWhileABlockOfALowRateSoundPlays) {
    TemporaryFolder folder;
    // At 1 Hz a block of 512 frames lasts 512 seconds.
    const std::string sound = folder.path("slow.wav");
    writeWav(sound, 1, 8);
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(number));
        Gui gui({pluginPath("Kiv_Balvetta"), "--audio", sound});
        ASSERT_TRUE(gui.started);
        Display* display = XOpenDisplay(nullptr);
        ASSERT_TRUE(display);
        const Window window = windowNamed(display, "Kiv Balvetta");
        XCloseDisplay(display);
        ASSERT_NE(window, 0u);
        gui.signal(number);
        EXPECT_EQ(gui.wait(), 0) << gui.err();
        EXPECT_EQ(gui.err(), "");
    }
}

TEST(KivhostGuiEnds, WhenAnotherClientDestroysItsWindow) {
    TemporaryFolder folder;
    const std::string sound = folder.path("tone.wav");
    writeWav(sound, 44100, 44100);
    for (bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "playing" : "without a sound");
        Gui gui(playing ? std::vector<std::string>{pluginPath("Kiv_Lumaphase"), "--audio", sound}
                        : std::vector<std::string>{pluginPath("Kiv_Lumaphase")});
        ASSERT_TRUE(gui.started);
        Display* display = XOpenDisplay(nullptr);
        ASSERT_TRUE(display);
        const Window window = windowNamed(display, "KivLumaphase");
        ASSERT_NE(window, 0u);
        XDestroyWindow(display, window);
        XSync(display, False);
        XCloseDisplay(display);
        EXPECT_EQ(gui.wait(), 0) << gui.err();
        EXPECT_EQ(gui.err(), "");
    }
}

}  // namespace
