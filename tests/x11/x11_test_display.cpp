/*
 * Sends real pointer and key input to an editor through xdotool, lists the windows of an X display
 * and builds the paths of golden pictures. The tool runs as a child process while the calling
 * thread keeps idling the editor, so the editor handles the input as it arrives.
 */
#include "tests/x11/x11_test_display.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "tests/support/xvfb_display.h"

extern char** environ;

namespace {

// gtest owns the environment once it is added and sets it up before the first test.
testing::Environment* const xvfb = testing::AddGlobalTestEnvironment(new XvfbDisplay);

}  // namespace

std::string goldenPicture(const std::string& folder, const std::string& name) {
    return std::string(KIV_SOURCE_DIR) + "/tests/" + folder + "/golden/" + name + ".png";
}

bool xdotoolInstalled() {
    // The static keeps the answer, so the shell is started once per test program.
    static const bool runs = std::system("xdotool version >/dev/null 2>&1") == 0;
    return runs;
}

bool xdotool(EditorWindow& editor, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"xdotool"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into words, so words must not change from here until the spawn.
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // The editor follows the pointer on this thread, as it does on a host's UI thread.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        editor.idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // At least 50 ms more of idling, for events still under way when the tool exits.
    for (int i = 0; i < 10; ++i) {
        editor.idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void collectBelow(Display* display, Window window, std::vector<Window>& found) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        found.push_back(children[i]);
        collectBelow(display, children[i], found);
    }
    if (children) XFree(children);
}

std::vector<Window> windowsBelow(Display* display, Window window) {
    std::vector<Window> found;
    collectBelow(display, window, found);
    return found;
}

int windowCount(Display* display) {
    // The walk leaves out the window it starts from, so the root is added here.
    return 1 + static_cast<int>(windowsBelow(display, DefaultRootWindow(display)).size());
}
