// kivhost snapshot and kivhost gui as a user runs them: the picture of the editor in a
// real X window (with a display, and with an Xvfb of its own without one), presses, a
// sound played through, and the automation that gui prints.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/background_process.h"
#include "tests/support/run_command.h"
#include "tests/support/test_host.h"
#include "tests/x11/x11_test_display.h"

// Runs kivhost as a separate process and judges it by its exit code, its output and the pictures
// it makes. The snapshot tests wait for the command to end, then read the PNG it wrote and compare
// it with a golden picture or with another snapshot. The gui tests leave it running, find its
// window over an X connection of their own by the effect's name, and then click in it or grab its
// pixels. Pictures, sounds and output go to a temporary folder that belongs to the test.
extern char** environ;

namespace {

std::string library(const std::string& name) {
    return pluginPath(name);
}

RgbImage readPicture(const std::string& path) {
    RgbImage image;
    std::string error;
    EXPECT_TRUE(readPng(path, image, error)) << error;
    return image;
}

// Two seconds of 16-bit stereo at 44.1 kHz: a tone, louder on the left.
void writeTone(const std::string& path) {
    const int rate = 44100, frames = 2 * rate;
    std::ofstream file(path, std::ios::binary);
    // Writes the low bytes of value, lowest first, as RIFF wants them: 44100 is 0xAC44 and goes
    // out as 44 AC.
    auto word = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    // Two channels of two bytes make 4 bytes a frame, so 88200 frames give 352800 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * 4;
    file.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk, 8 of the
    // data chunk's header, then the samples, 352836 in all.
    word(36 + dataBytes, 4);
    file.write("WAVEfmt ", 8);
    // In order: chunk length, PCM format, channels, rate, bytes a second (176400) and bytes a
    // frame. The comma operator runs the calls from left to right, so the fields land in this
    // order.
    word(16, 4), word(1, 2), word(2, 2), word(rate, 4), word(rate * 4, 4), word(4, 2);
    word(16, 2);
    file.write("data", 4);
    word(dataBytes, 4);
    for (int i = 0; i < frames; ++i) {
        const double tone = std::sin(i * 2.0 * M_PI * 440.0 / rate);
        // Left comes before right within a frame. The sample is cut to a signed 16-bit value first
        // and then reread as unsigned, so that negative samples keep their two's complement bits:
        // -1 is written as FF FF.
        word(static_cast<uint16_t>(static_cast<int16_t>(tone * 20000)), 2);
        word(static_cast<uint16_t>(static_cast<int16_t>(tone * 8000)), 2);
    }
}

// One snapshot run and the picture it must give. The options follow the output path on the command
// line; folder and golden together pick the golden picture.
struct GoldenCase {
    const char* library;
    std::vector<std::string> options;
    const char* folder;
    const char* golden;
};

TEST(KivhostSnapshot, PicturesTheEditorsAsTheHeadlessRenderingShowsThem) {
    const GoldenCase cases[] = {
        {"Kiv_Balvetta", {}, "controller", "balvetta_factory"},
        {"Kiv_Balvetta", {"--click", "147,292"}, "controller", "balvetta_about"},
        {"Kiv_Lumaphase", {}, "analyser", "lumaphase_open"},
        {"Kiv_Spatiora", {"--click", "147,194"}, "enhancer", "spatiora_about"},
        {"Kiv_Dualmira", {}, "msstereo", "dualmira_factory"},
    };
    // The cases share one folder and one file name, so a run overwrites the picture before it. The
    // exit code is asserted before the picture is read, or a failed run could be judged by the
    // previous case's file.
    TemporaryFolder folder;
    for (const GoldenCase& c : cases) {
        std::vector<std::string> words = {kivhostPath(), "snapshot", library(c.library),
                                          folder.path("editor.png")};
        words.insert(words.end(), c.options.begin(), c.options.end());
        const CommandResult result = runCommand(words);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(matchesGolden(readPicture(folder.path("editor.png")),
                                  goldenPicture(c.folder, c.golden)))
            << c.golden;
    }
}

TEST(KivhostSnapshot, WithoutADisplayStartsAnXvfbOfItsOwn) {
    const std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    TemporaryFolder folder;
    const CommandResult result =
        runCommand({kivhostPath(), "snapshot", library("Kiv_Dualmira"), folder.path("editor.png")});
    // Put back before the first assertion: a failed ASSERT leaves the test at once, and later
    // tests in this process would then have no display.
    setenv("DISPLAY", display.c_str(), 1);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(matchesGolden(readPicture(folder.path("editor.png")),
                              goldenPicture("msstereo", "dualmira_factory")));
}

TEST(KivhostSnapshot, ASoundPlayedUpToAMomentMovesTheMeters) {
    TemporaryFolder folder;
    writeTone(folder.path("tone.wav"));
    const std::string plugin = library("Kiv_Lumaphase");
    // The moment also names the picture file, so "0" and "0.5" do not overwrite each other. The
    // second "0.5" run does overwrite the first, whose picture is in memory by then.
    auto snapshot = [&](const char* at) {
        const CommandResult result =
            runCommand({kivhostPath(), "snapshot", plugin, folder.path(std::string(at) + ".png"),
                        "--audio", folder.path("tone.wav"), "--at", at});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return readPicture(folder.path(std::string(at) + ".png"));
    };
    const RgbImage silent = readPicture(goldenPicture("analyser", "lumaphase_open"));
    EXPECT_TRUE(snapshot("0") == silent) << "nothing played yet";
    const RgbImage playing = snapshot("0.5");
    EXPECT_FALSE(playing == silent);
    EXPECT_TRUE(snapshot("0.5") == playing) << "the same moment gives the same picture";
}

TEST(KivhostSnapshot, RefusesWhatItCannotDo) {
    // The words are added to an otherwise complete command, so the refusal must come from them.
    const struct {
        std::vector<std::string> words;
        const char* message;
    } cases[] = {
        {{"--click", "12"}, "--click 12: expected X,Y in the editor's pixels"},
        {{"--at", "1"}, "--at needs --audio"},
        {{"--program", "99"}, "--program 99: the plug-in has programs 0 to 15"},
        {{"--frobnicate", "1"}, "--frobnicate: unknown option"},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        std::vector<std::string> words = {kivhostPath(), "snapshot", library("Kiv_Balvetta"),
                                          folder.path("editor.png")};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const CommandResult result = runCommand(words);
        EXPECT_EQ(result.exitCode, 1);
        // The whole of the error output is compared, so a second message or a missing line end
        // fails too.
        EXPECT_EQ(result.err, std::string("kivhost: ") + c.message + "\n");
        EXPECT_FALSE(std::ifstream(folder.path("editor.png")).good());
    }
}

// The top-level window named name, waited for up to thirty seconds (a loaded machine or a
// sanitized build starts kivhost slowly); 0 if none came.
Window windowNamed(Display* display, const std::string& name) {
    // 3000 attempts with 10 ms between them make the thirty seconds. The tree is queried afresh
    // each time, and just the root's direct children are looked at, so a window that a window
    // manager has put inside a frame is not found.
    for (int attempt = 0; attempt < 3000; ++attempt) {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* title = nullptr;
            XWindowAttributes attributes;
            // The title may be null, so it is tested before the comparison. A window that has its
            // name but is not yet viewable does not count, as it could neither take a click nor be
            // grabbed.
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

// Copies the window's top left width by height pixels as RGB.
RgbImage pictureOf(Display* display, Window window, int width, int height) {
    RgbImage picture(width, height);
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return picture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Takes the pixel as 0xRRGGBB, which needs a TrueColor visual with those masks:
            // 0x123456 becomes 0x12, 0x34, 0x56.
            const unsigned long pixel = XGetPixel(image, x, y);
            uint8_t* out = picture.at(x, y);
            out[0] = (pixel >> 16) & 0xff;
            out[1] = (pixel >> 8) & 0xff;
            out[2] = pixel & 0xff;
        }
    XDestroyImage(image);
    return picture;
}

// Loads the plug-in into the test's own process to ask its name, which the gui tests expect as the
// title of kivhost's window.
std::string effectName(const std::string& name) {
    auto host = loadPlugin(name);
    return host ? host->text(effGetEffectName) : "";
}

TEST(KivhostGui, PrintsTheAutomationOfAClickInItsWindow) {
    KIV_SKIP_WITHOUT_XDOTOOL();
    TemporaryFolder folder;
    // Declared after folder, so it is destroyed first and the folder outlives the process object
    // that was given a path in it.
    BackgroundProcess gui({kivhostPath(), "gui", library("Kiv_Balvetta")}, folder.path("out"));
    ASSERT_TRUE(gui.started());
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    const Window window = windowNamed(display, effectName("Kiv_Balvetta"));
    ASSERT_NE(window, 0u) << "the window is named after the effect";
    const std::string id = std::to_string(window);
    // The swap switch, on and off again with the right button.
    EXPECT_EQ(std::system(("xdotool mousemove --window " + id +
                           " 212 254 click 1 sleep 0.2 click 3 sleep 0.3")
                              .c_str()),
              0);
    XCloseDisplay(display);
    EXPECT_EQ(gui.stop(), 0);
    // Read after stop(), when kivhost can print no more. The full text is compared, so automation
    // of another parameter or a repeated value would fail.
    EXPECT_EQ(gui.printed(), "automation: parameter 6 = 1\nautomation: parameter 6 = 0\n");
}

TEST(KivhostGui, ASoundLoopingThroughTheAnalyserMovesItsDisplay) {
    TemporaryFolder folder;
    writeTone(folder.path("tone.wav"));
    BackgroundProcess gui(
        {kivhostPath(), "gui", library("Kiv_Lumaphase"), "--audio", folder.path("tone.wav")},
        folder.path("out"));
    ASSERT_TRUE(gui.started());
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    const Window window = windowNamed(display, effectName("Kiv_Lumaphase"));
    ASSERT_NE(window, 0u);
    // The golden picture serves twice: its size is the area grabbed from the window, and its
    // pixels are the still display to differ from.
    const RgbImage silent = readPicture(goldenPicture("analyser", "lumaphase_open"));
    bool moved = false;
    // Within ten seconds: the sound plays in real time and the display lags it by the
    // host's latency.
    for (int attempt = 0; attempt < 500 && !moved; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // One differing pixel is enough, and the loop ends at the first such picture.
        moved = !(pictureOf(display, window, silent.width, silent.height) == silent);
    }
    EXPECT_TRUE(moved);
    XCloseDisplay(display);
    EXPECT_EQ(gui.stop(), 0);
}

}  // namespace
