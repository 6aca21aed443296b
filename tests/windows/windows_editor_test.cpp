// The editors of the Windows DLLs (dist/win32, dist/win64) in real windows under Wine on a
// virtual screen of their own: kivhost.exe snapshot opens each in a top-level window,
// idles and clicks it as a Windows host does and reads back what the window shows, which
// must be the headless golden picture of the same state; a click on a switch reaches the
// host as automation; and editor_window_probe.exe, loading the DLLs itself, reports the
// library's window class and the windows left over many opens and closes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/kit/golden_image.h"
#include "tests/support/background_process.h"
#include "tests/support/run_command.h"
#include "tests/support/test_host.h"
#include "tests/support/wine_desktop.h"
#include "tests/support/wine_run.h"
#include "tests/support/xvfb_display.h"

extern char** environ;

namespace {

struct Platform {
    const char* name;
    const char* probe;
    std::string folder() const { return std::string(KIV_SOURCE_ROOT) + "/dist/" + name; }
    std::string library(const std::string& library) const {
        return folder() + "/" + library + ".dll";
    }
};

const Platform kWin32{"win32", KIV_EDITOR_PROBE32};
const Platform kWin64{"win64", KIV_EDITOR_PROBE64};

CommandResult wine(const std::vector<std::string>& arguments, const std::string& writes = "") {
    return runUnderWine(KIV_WINE, arguments, writes);
}

// A virtual screen and a Wine prefix of their own for the whole run.
[[maybe_unused]] const testing::Environment* const desktop = testing::AddGlobalTestEnvironment(
    new WineDesktop(KIV_WINE, KIV_WINESERVER, KIV_WINE_PREFIX,
                    {kWin32.folder() + "/kivhost.exe", kWin64.folder() + "/kivhost.exe"}));

RgbImage readPicture(const std::string& path) {
    RgbImage image;
    std::string error;
    EXPECT_TRUE(readPng(path, image, error)) << error;
    return image;
}

std::string golden(const std::string& folder, const std::string& name) {
    return std::string(KIV_SOURCE_ROOT) + "/tests/" + folder + "/golden/" + name + ".png";
}

// kivhost.exe snapshot of the platform: what it printed, and the picture in picture.
CommandResult snapshot(const Platform& platform, const std::string& library,
                       const std::vector<std::string>& options, const std::string& picture) {
    std::vector<std::string> words = {platform.folder() + "/kivhost.exe", "snapshot",
                                      platform.library(library), picture};
    words.insert(words.end(), options.begin(), options.end());
    return wine(words, picture);
}

struct GoldenCase {
    const Platform* platform;
    const char* library;
    std::vector<std::string> options;
    const char* folder;
    const char* golden;
};

// The same states as the headless golden tests make: as opened, and with the about panel
// shown by a click on its hot zone.
TEST(WindowsEditors, ShowTheHeadlessGoldenPicturesInTheirWindows) {
    const GoldenCase cases[] = {
        {&kWin32, "Kiv_Balvetta", {}, "controller", "balvetta_factory"},
        {&kWin32, "Kiv_Balvetta", {"--click", "147,292"}, "controller", "balvetta_about"},
        {&kWin32, "Kiv_Lumaphase", {}, "analyser", "lumaphase_open"},
        {&kWin32, "Kiv_Spatiora", {}, "enhancer", "spatiora_factory"},
        {&kWin32, "Kiv_Spatiora", {"--click", "147,194"}, "enhancer", "spatiora_about"},
        {&kWin32, "Kiv_Dualmira", {}, "msstereo", "dualmira_factory"},
        {&kWin32, "Kiv_Dualmira", {"--click", "147,192"}, "msstereo", "dualmira_about"},
        {&kWin64, "Kiv_Balvetta", {}, "controller", "balvetta_factory"},
        {&kWin64, "Kiv_Lumaphase", {}, "analyser", "lumaphase_open"},
        {&kWin64, "Kiv_Spatiora", {"--click", "147,194"}, "enhancer", "spatiora_about"},
        {&kWin64, "Kiv_Dualmira", {}, "msstereo", "dualmira_factory"},
    };
    TemporaryFolder folder;
    for (const GoldenCase& c : cases) {
        const std::string picture = folder.path(std::string(c.platform->name) + c.golden + ".png");
        const CommandResult result = snapshot(*c.platform, c.library, c.options, picture);
        ASSERT_EQ(result.exitCode, 0) << c.platform->name << " " << c.golden << ": " << result.err;
        EXPECT_EQ(result.out, "") << "the about panel is no parameter";
        EXPECT_TRUE(matchesGolden(readPicture(picture), golden(c.folder, c.golden)))
            << c.platform->name << " " << c.golden;
    }
}

// The audio is the same on every platform, so the analyser shows the same after the same
// sound: the Linux kivhost's picture of its X window is the reference.
TEST(WindowsEditors, ShowAfterASoundWhatTheLinuxEditorShows) {
    TemporaryFolder folder;
    const CommandResult clip = runCommand({KIV_MAKE_EXAMPLE_CLIP, folder.path("clip.wav")});
    ASSERT_EQ(clip.exitCode, 0) << clip.err;
    const std::vector<std::string> options = {"--audio", folder.path("clip.wav"), "--at", "0.5"};
    std::vector<std::string> linux = {kivhostPath(), "snapshot", pluginPath("Kiv_Lumaphase"),
                                      folder.path("linux.png")};
    linux.insert(linux.end(), options.begin(), options.end());
    const CommandResult reference = runCommand(linux);
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const RgbImage expected = readPicture(folder.path("linux.png"));
    ASSERT_FALSE(expected == readPicture(golden("analyser", "lumaphase_open")))
        << "the sound moved the display";
    for (const Platform* platform : {&kWin32, &kWin64}) {
        const std::string picture = folder.path(std::string(platform->name) + ".png");
        const CommandResult result = snapshot(*platform, "Kiv_Lumaphase", options, picture);
        ASSERT_EQ(result.exitCode, 0) << platform->name << ": " << result.err;
        EXPECT_TRUE(readPicture(picture) == expected) << platform->name;
    }
}

struct SwitchCase {
    const Platform* platform;
    const char* library;
    std::vector<std::string> clicks;
    const char* automation;
};

TEST(WindowsEditors, AClickOnASwitchReachesTheHostAsAutomation) {
    const SwitchCase cases[] = {
        {&kWin32, "Kiv_Balvetta", {"--click", "212,254"}, "automation: parameter 6 = 1\n"},
        {&kWin64,
         "Kiv_Balvetta",
         {"--click", "212,254", "--click", "212,254"},
         "automation: parameter 6 = 1\nautomation: parameter 6 = 0\n"},
        {&kWin32, "Kiv_Lumaphase", {"--click", "270,169"}, "automation: parameter 2 = 1\n"},
        {&kWin64, "Kiv_Spatiora", {"--click", "1,1", "--click", "147,194"}, ""},
    };
    TemporaryFolder folder;
    for (const SwitchCase& c : cases) {
        const std::string picture = folder.path("switch.png");
        const CommandResult result = snapshot(*c.platform, c.library, c.clicks, picture);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.automation) << c.platform->name << " " << c.library;
    }
}

// The X window of the top-level window titled title, waited for up to a minute (a first
// start under Wine on a fresh machine fills its caches first); empty if none came.
std::string windowTitled(const std::string& title) {
    for (int attempt = 0; attempt < 300; ++attempt) {
        const CommandResult found =
            runCommand({KIV_XDOTOOL, "search", "--name", "^" + title + "$"});
        std::istringstream ids(found.out);
        std::string id;
        if (ids >> id) return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return "";
}

// Real input through the X server, which Wine hands to the editor as Windows input: a drag
// of the controller's width handle to the left, the last step with Shift held, an
// Alt-click on its slider, and a click on the swap switch.
std::vector<std::string> controllerInput(const std::string& id) {
    // Each step waits long enough for a drag loop on a loaded machine to see it: a drag
    // reads the pointer where it is, so a step it misses is a step lost.
    const char* const y = "65";  // the width handle's row
    const char* const settle = "0.3";
    return {KIV_XDOTOOL, "mousemove", "--window",  id,         "150",   y,           "sleep",
            settle,      "mousedown", "1",         "sleep",    settle,  "mousemove", "--window",
            id,          "140",       y,           "sleep",    settle,  "keydown",   "shift",
            "sleep",     settle,      "mousemove", "--window", id,      "130",       y,
            "sleep",     settle,      "mouseup",   "1",        "keyup", "shift",     "sleep",
            settle,      "mousemove", "--window",  id,         "70",    y,           "keydown",
            "alt",       "click",     "1",         "keyup",    "alt",   "sleep",     settle,
            "mousemove", "--window",  id,          "212",      "254",   "click",     "1",
            "sleep",     "0.5"};
}

struct Change {
    int index;
    float value;
};

std::vector<Change> changesIn(const std::string& printed) {
    std::vector<Change> changes;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        Change change{-1, 0.0f};
        if (std::sscanf(line.c_str(), "automation: parameter %d = %f", &change.index,
                        &change.value) == 2)
            changes.push_back(change);
    }
    return changes;
}

// The same presses, drags and keys reach a Windows editor as a Linux one: kivhost gui of
// each platform prints the same automation, and the Windows one ends at Alt+F4 as a
// window does.
TEST(WindowsEditors, DragsWithShiftAltClicksAndSwitchesOfRealInputActAsOnLinux) {
    TemporaryFolder folder;
    std::string expected;
    {
        BackgroundProcess linux({kivhostPath(), "gui", pluginPath("Kiv_Balvetta")},
                                folder.path("linux"));
        ASSERT_TRUE(linux.started());
        const std::string id = windowTitled("Kiv Balvetta");
        ASSERT_NE(id, "");
        ASSERT_EQ(runCommand(controllerInput(id)).exitCode, 0);
        EXPECT_EQ(linux.stop(), 0);
        expected = withoutCarriageReturns(linux.printed());
    }
    const std::vector<Change> changes = changesIn(expected);
    ASSERT_EQ(changes.size(), 4u) << expected;
    EXPECT_EQ(changes[0].index, 0);
    EXPECT_GT(changes[0].value, 0.5f) << "moving the handle left raises the width";
    EXPECT_EQ(changes[1].index, 0);
    EXPECT_NEAR(changes[1].value - changes[0].value, (changes[0].value - 0.5f) / 10.0f, 1e-5f)
        << "with Shift ten times slower";
    EXPECT_EQ(changes[2].index, 0);
    EXPECT_EQ(changes[2].value, 0.5f) << "Alt-click: the default";
    EXPECT_EQ(changes[3].index, 6);
    EXPECT_EQ(changes[3].value, 1.0f);

    for (const Platform* platform : {&kWin32, &kWin64}) {
        BackgroundProcess gui({KIV_WINE, platform->folder() + "/kivhost.exe", "gui",
                               platform->library("Kiv_Balvetta")},
                              folder.path(platform->name));
        ASSERT_TRUE(gui.started());
        const std::string id = windowTitled("Kiv Balvetta");
        ASSERT_NE(id, "") << platform->name;
        ASSERT_EQ(runCommand(controllerInput(id)).exitCode, 0);
        ASSERT_EQ(runCommand({KIV_XDOTOOL, "windowfocus", "--sync", id, "key", "alt+F4"}).exitCode,
                  0);
        EXPECT_EQ(gui.waitForEnd(60), 0) << platform->name << " closes at Alt+F4";
        EXPECT_EQ(withoutCarriageReturns(gui.printed()), expected) << platform->name;
    }
}

// What editor_window_probe.exe reports of one library, CYCLES opens and closes.
std::string probeReport(const std::string& library, const char* size, int cycles) {
    return library + "\nbefore any editor: absent\neditor size " + size +
           "\none editor: registered, the class named after the module of the library, title "
           "\"Window\", child visible, at 0,0 size " +
           size +
           "\ntwo editors: registered, 1 and 1 windows in their parents\n"
           "first closed: registered, 0 windows left in its parent\n"
           "both closed: absent, 0 windows left\n" +
           std::to_string(cycles) + " cycles: " + std::to_string(cycles) +
           " opened a window, at most 0 windows left, class absent\n"
           "parent destroyed before the close: class absent\n";
}

TEST(WindowsEditors, TheLibraryClassLivesWithItsWindowsAndNoWindowIsLeftBehind) {
    constexpr int kCycles = 200;
    const struct {
        const char* library;
        const char* size;
    } libraries[] = {{"Kiv_Balvetta", "302x311"},
                     {"Kiv_Lumaphase", "302x214"},
                     {"Kiv_Spatiora", "302x214"},
                     {"Kiv_Dualmira", "302x214"}};
    for (const Platform* platform : {&kWin32, &kWin64}) {
        std::vector<std::string> words = {platform->probe, std::to_string(kCycles)};
        std::string expected;
        for (const auto& library : libraries) {
            words.push_back(platform->library(library.library));
            expected += probeReport(words.back(), library.size, kCycles);
        }
        const CommandResult result = wine(words);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, expected) << platform->name;
    }
}

// The analyser's editor without its graticule: the user sees the one message box, and the
// editor opens all the same.
TEST(WindowsEditors, TheAnalyserReportsAMissingGraticuleInAMessageBox) {
    for (const Platform* platform : {&kWin32, &kWin64}) {
        const std::string copy =
            (std::filesystem::temp_directory_path() /
             ("Kiv_Lumaphase_without_129_" + std::string(platform->name) + ".dll"))
                .string();
        const CommandResult result = wine(
            {platform->probe, "--without-bitmap", "129", copy, platform->library("Kiv_Lumaphase")});
        std::filesystem::remove(copy);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out,
                  "without bitmap 129\n"
                  "message box \"error\": hScreen not loaded\n"
                  "editor opened: 1 window in its parent\n"
                  "editor closed: 0 windows left\n")
            << platform->name;
    }
}

}  // namespace
