// Each editor in a real X window shows exactly the pixels of its headless rendering, all
// four open at once in one process.
#include <gtest/gtest.h>

#include "tests/support/test_host.h"
#include "tests/x11/x11_test_display.h"

namespace {

struct EditorCase {
    const char* library;
    const char* folder;
    const char* golden;  // as opened at the factory program
};

const EditorCase editors[] = {
    {"Kiv_Balvetta", "controller", "balvetta_factory"},
    {"Kiv_Lumaphase", "analyser", "lumaphase_open"},
    {"Kiv_Spatiora", "enhancer", "spatiora_factory"},
    {"Kiv_Dualmira", "msstereo", "dualmira_factory"},
};

TEST(X11EditorPictures, EveryEditorOpenAtOnceShowsItsHeadlessPicture) {
    std::vector<std::unique_ptr<HostedPlugin>> hosts;
    std::vector<std::unique_ptr<EditorWindow>> windows;
    for (const EditorCase& editor : editors) {
        hosts.push_back(loadHosted(editor.library));
        ASSERT_TRUE(hosts.back());
        std::string error;
        windows.push_back(EditorWindow::open(*hosts.back(), editor.library, error));
        ASSERT_TRUE(windows.back()) << error;
    }
    // Side by side, so that each shows all of itself; what the others covered is exposed.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    for (size_t i = 0; i < windows.size(); ++i)
        XMoveWindow(display, windows[i]->id(), static_cast<int>(i) * 310, 0);
    XSync(display, False);
    XCloseDisplay(display);
    for (int round = 0; round < 3; ++round)
        for (auto& window : windows) window->idle();
    for (size_t i = 0; i < windows.size(); ++i)
        EXPECT_TRUE(matchesGolden(windows[i]->picture(),
                                  goldenPicture(editors[i].folder, editors[i].golden)))
            << editors[i].library;
}

// The picture is the frame's, not the window's leftovers: covering the editor with
// another window and uncovering it again makes it paint from its surface.
TEST(X11EditorPictures, AnUncoveredEditorPaintsItselfAgain) {
    auto host = loadHosted("Kiv_Spatiora");
    ASSERT_TRUE(host);
    std::string error;
    auto window = EditorWindow::open(*host, "spatiora", error);
    ASSERT_TRUE(window) << error;
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    const Window cover =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 400, 0, 0, 0x123456);
    XMapRaised(display, cover);
    XSync(display, False);
    window->idle();
    RgbImage golden;
    ASSERT_TRUE(readPng(goldenPicture("enhancer", "spatiora_factory"), golden, error)) << error;
    EXPECT_FALSE(window->picture() == golden) << "the cover hides the editor";
    XDestroyWindow(display, cover);
    XSync(display, False);
    for (int i = 0; i < 5; ++i) window->idle();
    EXPECT_TRUE(matchesGolden(window->picture(), goldenPicture("enhancer", "spatiora_factory")));
    XCloseDisplay(display);
}

}  // namespace
