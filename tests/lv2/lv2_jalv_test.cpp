// jalv, Debian's LV2 host, opening the plug-ins' editors in its own window under the test's
// Xvfb, with a JACK server of the test's on the dummy backend: each editor shows the
// picture its VST 2 library shows, and a click in it acts as it does in kivhost.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "tests/lv2/lv2_binary.h"
#include "tests/support/background_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/jack_server.h"
#include "tests/support/run_command.h"
#include "tests/support/test_host.h"
#include "tests/x11/x11_test_display.h"

namespace {

// The window of the editor's size inside the top-level window titled title, waited for.
Window editorInside(Display* display, const std::string& title, int width, int height) {
    for (int attempt = 0; attempt < 1500; ++attempt) {
        for (Window top : windowsBelow(display, DefaultRootWindow(display))) {
            char* name = nullptr;
            const bool named = XFetchName(display, top, &name) && name && title == name;
            if (name) XFree(name);
            if (!named) continue;
            for (Window window : windowsBelow(display, top)) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, window, &attributes) &&
                    attributes.map_state == IsViewable && attributes.width == width &&
                    attributes.height == height)
                    return window;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

RgbImage pictureOf(Display* display, Window window, int width, int height) {
    RgbImage picture(width, height);
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return picture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            uint8_t* out = picture.at(x, y);
            out[0] = (pixel >> 16) & 0xff, out[1] = (pixel >> 8) & 0xff, out[2] = pixel & 0xff;
        }
    XDestroyImage(image);
    return picture;
}

// Waits up to ten seconds for the window to show the picture.
bool shows(Display* display, Window window, const RgbImage& expected) {
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (pictureOf(display, window, expected.width, expected.height) == expected) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

RgbImage readPicture(const std::string& path) {
    RgbImage image;
    std::string error;
    EXPECT_TRUE(readPng(path, image, error)) << error;
    return image;
}

TEST(Lv2Jalv, OpensEveryEditorInItsWindowAsTheVst2LibraryShowsIt) {
    TemporaryFolder folder;
    JackServer jack("kivtest", folder, 48000, 1024);
    ASSERT_TRUE(jack.ready()) << "jackd did not start\n" << jack.printed();
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr),
                                                                 XCloseDisplay);
    Display* display = connection.get();
    ASSERT_TRUE(display);
    // Other tests' windows on the same display may go between the listing of the windows
    // and a question about one of them: the answer is then an error, which is no failure.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const struct {
        const char* library;
        const char* click;  // a switch of the editor, or null
    } editors[] = {
        {"Kiv_Balvetta", "212,254"},
        {"Kiv_Spatiora", "150,158"},
        {"Kiv_Dualmira", nullptr},
        {"Kiv_Lumaphase", nullptr},
    };
    for (const auto& editor : editors) {
        // What kivhost shows of the VST 2 library, before and after the click.
        const std::string before = folder.path("before.png"), after = folder.path("after.png");
        ASSERT_EQ(
            runCommand({kivhostPath(), "snapshot", pluginPath(editor.library), before}).exitCode,
            0);
        const RgbImage expected = readPicture(before);
        auto vst2 = loadPlugin(editor.library);
        ASSERT_TRUE(vst2);
        const std::string title = vst2->text(effGetEffectName);
        const std::string uri = runCommand({kivhostPath(), "info", bundlePath(editor.library)}).out;
        const size_t at = uri.find("uri: ");
        ASSERT_NE(at, std::string::npos);

        BackgroundProcess jalv({"jalv.gtk3", uri.substr(at + 5, uri.find('\n', at) - at - 5)},
                               folder.path("jalv.out"), folder.path("jalv.err"),
                               {"LV2_PATH=" + std::string(KIV_DIST_DIR) + "/lv2:/usr/lib/lv2",
                                "JACK_DEFAULT_SERVER=" + jack.name});
        ASSERT_TRUE(jalv.started());
        const Window window = editorInside(display, title, expected.width, expected.height);
        ASSERT_NE(window, 0u) << editor.library << ": no editor in jalv's window\n"
                              << readBytes(folder.path("jalv.err"));
        EXPECT_TRUE(shows(display, window, expected)) << editor.library;
        if (editor.click && xdotoolInstalled()) {
            ASSERT_EQ(runCommand({kivhostPath(), "snapshot", pluginPath(editor.library), after,
                                  "--click", editor.click})
                          .exitCode,
                      0);
            const std::string x = std::string(editor.click).substr(0, 3);
            const std::string y = std::string(editor.click).substr(4);
            ASSERT_EQ(runCommand({"xdotool", "mousemove", "--window", std::to_string(window), x, y,
                                  "click", "1"})
                          .exitCode,
                      0);
            EXPECT_TRUE(shows(display, window, readPicture(after))) << editor.library;
        }
        EXPECT_NE(jalv.stop(), -1) << "jalv ends at SIGTERM";
    }
}

}  // namespace
