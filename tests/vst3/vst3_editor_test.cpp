// The "editor" view in real X windows of an Xvfb of the test's own, as Linux VST 3 hosts
// embed it: the kit's editor in the host's window, idled by the host's run loop (a timer
// and the editor's X connection), gone with removed(); presses in it reaching the host as
// beginEdit, performEdit and endEdit; values the host sets shown as the VST 2 editor shows
// them.
// gtest before Xlib, whose None macro would break it.
// clang-format off
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

#include <chrono>
#include <thread>

#include "host/editor_window.h"
#include "tests/kit/golden_image.h"
#include "tests/support/xvfb_display.h"
#include "tests/vst3/vst3_fixture.h"

using namespace vst3;

namespace {

// Registered before main runs, so DISPLAY names the Xvfb by the time a test opens a display. gtest
// owns the environment and deletes it.
testing::Environment* const xvfb = testing::AddGlobalTestEnvironment(new XvfbDisplay);

std::string goldenPicture(const std::string& folder, const std::string& name) {
    return std::string(KIV_SOURCE_DIR) + "/tests/" + folder + "/golden/" + name + ".png";
}

int childrenOf(Display* display, Window window) {
    Window root, parent, *children = nullptr;
    // Stays 0 if the query fails, which then reads as no children.
    unsigned int count = 0;
    XQueryTree(display, window, &root, &parent, &children, &count);
    if (children) XFree(children);
    return static_cast<int>(count);
}

// Gives 0 where there is no child; callers must check for that before they pass the window on. The
// list Xlib returns is the caller's to free, even when just one entry is used.
Window firstChild(Display* display, Window window) {
    Window root, parent, *children = nullptr, child = 0;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && count > 0)
        child = children[0];
    if (children) XFree(children);
    return child;
}

// A host's window for the editor, on a connection of the host's own.
class HostWindow {
  public:
    // If the display cannot be opened, display stays null and window 0, and the destructor has
    // nothing to undo.
    HostWindow(int width, int height) : display(XOpenDisplay(nullptr)) {
        if (!display) return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                     static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                     0, 0);
        XMapWindow(display, window);
        // Waits until the server has made the window. The editor uses it from another connection,
        // and the server keeps no order between requests of two connections.
        XSync(display, False);
    }
    ~HostWindow() {
        if (!display) return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    // X11 embedding passes the window's number itself as the pointer's value, not the address of a
    // variable holding it.
    void* parent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }
    // The left button pressed and released at (x, y) of the editor's window.
    void click(int x, int y) {
        // The editor's window is the child of the host's window, so the view must be attached
        // before a click.
        const Window target = firstChild(display, window);
        XEvent event = {};
        XButtonEvent& button = event.xbutton;
        button.display = display;
        button.window = target;
        button.root = DefaultRootWindow(display);
        button.x = x;
        button.y = y;
        button.same_screen = True;
        button.button = Button1;
        button.type = ButtonPress;
        // Sent straight to the editor's window, so the pointer need not be there and x and y count
        // from that window's corner.
        XSendEvent(display, target, True, ButtonPressMask, &event);
        button.type = ButtonRelease;
        // The state of an X button event is the one just before it: no button for the press, the
        // left button down for the release.
        button.state = Button1Mask;
        XSendEvent(display, target, True, ButtonReleaseMask, &event);
        XSync(display, False);
    }

    Display* display;
    Window window = 0;
};

// Turns of the host's run loop until the condition holds, up to ten seconds.
template <class Condition>
bool turnUntil(Vst3PlugFrame& frame, Condition condition) {
    // 1000 turns with pauses of 10 ms make the ten seconds. The loop turns before it looks, so
    // even a condition that already holds costs one turn.
    for (int turn = 0; turn < 1000; ++turn) {
        frame.runLoop.turn();
        if (condition()) return true;
        // Gives the editor's timer time to come due and the X server time to answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A plug-in and the size in pixels its view must report.
struct EditorCase {
    const char* library;
    int width, height;
};

const EditorCase editors[] = {
    {"Kiv_Balvetta", 302, 311},
    {"Kiv_Lumaphase", 302, 214},
    {"Kiv_Spatiora", 302, 214},
    {"Kiv_Dualmira", 302, 214},
};

// Takes one view of each plug-in through its whole life: created, asked for its size, refused a
// wrong platform, attached, shown, removed and released. After each step it checks what the host
// can see of it: the run loop's registrations, the children of the window and the reference
// counts.
TEST(Vst3Editor, OpensInTheHostsWindowIdledByItsRunLoopAndGoesWithRemoved) {
    for (const EditorCase& editor : editors) {
        Vst3Fixture plugin(editor.library);
        ASSERT_TRUE(plugin.made());
        Vst3PlugFrame frame;
        {
            // The block ends before the counts are checked, so the host's window and its
            // connection are closed by then.
            IPlugView* view = plugin.controller->createView(kEditorViewName);
            ASSERT_TRUE(view) << editor.library;
            EXPECT_EQ(plugin.controller->createView(kEditorViewName), nullptr)
                << "one editor at a time";
            ViewRect size{};
            ASSERT_EQ(view->getSize(&size), kResultOk);
            EXPECT_EQ(size.width(), editor.width);
            EXPECT_EQ(size.height(), editor.height);
            EXPECT_EQ(view->canResize(), kResultFalse);
            // Asks for 890 by 880 (900 - 10 and 900 - 20). The view does not resize, so it accepts
            // the call and corrects the rectangle to its own width.
            ViewRect asked{10, 20, 900, 900};
            EXPECT_EQ(view->checkSizeConstraint(&asked), kResultTrue);
            EXPECT_EQ(asked.width(), editor.width);
            EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
            EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
            HostWindow host(size.width(), size.height());
            ASSERT_TRUE(host.display);
            // A refused attach must leave the view unattached: removed has nothing to do yet, and
            // the right attach below still works.
            EXPECT_EQ(view->attached(host.parent(), kPlatformTypeHWND), kResultFalse);
            EXPECT_EQ(view->removed(), kResultFalse) << "not attached yet";
            // With the frame known beforehand, attached finds the host's run loop through it and
            // can register its timer and its connection at once.
            ASSERT_EQ(view->setFrame(&frame), kResultOk);
            ASSERT_EQ(view->attached(host.parent(), kPlatformTypeX11EmbedWindowID), kResultOk);
            EXPECT_EQ(view->attached(host.parent(), kPlatformTypeX11EmbedWindowID), kResultFalse)
                << "attached already";
            EXPECT_EQ(frame.runLoop.timers(), 1u);
            EXPECT_EQ(frame.runLoop.eventHandlers(), 1u) << "the editor's X connection";
            EXPECT_EQ(childrenOf(host.display, host.window), 1);
            // Polls because the editor's window is mapped over another connection, at a time the
            // test cannot know. IsViewable also requires that the windows above it are mapped.
            ASSERT_TRUE(turnUntil(frame, [&] {
                XWindowAttributes attributes;
                const Window child = firstChild(host.display, host.window);
                // The check for a child comes first: asking for the attributes of window 0 is an X
                // error, and Xlib's default handler ends the program on one.
                return child && XGetWindowAttributes(host.display, child, &attributes) &&
                       attributes.map_state == IsViewable;
            }));
            // As hosts close a view: the frame first, then removed, then the release.
            EXPECT_EQ(view->setFrame(nullptr), kResultOk);
            EXPECT_EQ(view->removed(), kResultOk);
            // Both registrations must be gone although the frame was taken away before removed was
            // called.
            EXPECT_EQ(frame.runLoop.timers(), 0u);
            EXPECT_EQ(frame.runLoop.eventHandlers(), 0u);
            XSync(host.display, False);
            EXPECT_EQ(childrenOf(host.display, host.window), 0);
            EXPECT_EQ(view->release(), 0u);
            // createView gave null while the first view existed; its release must make room for
            // another.
            IPlugView* again = plugin.controller->createView(kEditorViewName);
            ASSERT_TRUE(again) << "a new view once the old one is gone";
            again->release();
        }
        // The view may hold the frame and its run loop while it is attached, but has to give both
        // back.
        EXPECT_EQ(frame.references.held(), 0u);
        EXPECT_EQ(frame.runLoop.references.held(), 0u);
        EXPECT_FALSE(frame.references.releasedTooOften());
        EXPECT_FALSE(frame.runLoop.references.releasedTooOften());
    }
}

// Covers hosts that call attached before setFrame. The attach must succeed without a run loop, and
// the later setFrame has to make up for the missing registrations.
TEST(Vst3Editor, AttachedBeforeItsFrameComesIdlesOnceItHasOne) {
    Vst3Fixture plugin("Kiv_Dualmira");
    ASSERT_TRUE(plugin.made());
    Vst3PlugFrame frame;
    HostWindow host(302, 214);
    IPlugView* view = plugin.controller->createView(kEditorViewName);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->attached(host.parent(), kPlatformTypeX11EmbedWindowID), kResultOk);
    // Without a frame the view knows no run loop, so there is nothing it could have registered
    // with.
    EXPECT_EQ(frame.runLoop.timers(), 0u);
    ASSERT_EQ(view->setFrame(&frame), kResultOk);
    EXPECT_EQ(frame.runLoop.timers(), 1u);
    EXPECT_EQ(frame.runLoop.eventHandlers(), 1u);
    EXPECT_EQ(view->setFrame(nullptr), kResultOk);
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(frame.runLoop.timers(), 0u);
    EXPECT_EQ(frame.runLoop.eventHandlers(), 0u);
    EXPECT_EQ(view->release(), 0u);
    EXPECT_EQ(frame.references.held(), 0u);
    EXPECT_EQ(frame.runLoop.references.held(), 0u);
    XSync(host.display, False);
    EXPECT_EQ(childrenOf(host.display, host.window), 0);
}

// Clicks a switch in the real window and checks what arrives at the host's component handler:
// begin, perform and end, in that order, for the same parameter.
TEST(Vst3Editor, PressesReachTheHostAsBeginPerformAndEndEdit) {
    Vst3Fixture plugin("Kiv_Balvetta");
    ASSERT_TRUE(plugin.made());
    Vst3PlugFrame frame;
    HostWindow host(302, 311);
    IPlugView* view = plugin.controller->createView(kEditorViewName);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->setFrame(&frame), kResultOk);
    ASSERT_EQ(view->attached(host.parent(), kPlatformTypeX11EmbedWindowID), kResultOk);
    // The click needs the editor's window as its target, so it has to exist and be shown first.
    ASSERT_TRUE(turnUntil(frame, [&] {
        XWindowAttributes attributes;
        const Window child = firstChild(host.display, host.window);
        return child && XGetWindowAttributes(host.display, child, &attributes) &&
               attributes.map_state == IsViewable;
    }));
    using Call = Vst3ComponentHandler::Call;
    // The first click turns the switch on and the second turns it off again, so the values are 1.0
    // and then 0.0.
    for (double expected : {1.0, 0.0}) {
        // The handler keeps the calls of earlier clicks, so the new ones start at this index. If
        // the first click starts at 0, its calls are 0 to 2 and the second click's begin is at 3.
        const size_t before = plugin.handler.calls().size();
        host.click(212, 254);  // the swap switch, parameter 6
        // Waits for at least three calls, and the ASSERT_EQ below then insists on exactly three,
        // so an additional call that came with them fails the test.
        ASSERT_TRUE(turnUntil(frame, [&] { return plugin.handler.calls().size() >= before + 3; }));
        const auto calls = plugin.handler.calls();
        ASSERT_EQ(calls.size(), before + 3);
        EXPECT_EQ(calls[before].call, Call::begin);
        EXPECT_EQ(calls[before].id, 6u);
        EXPECT_EQ(calls[before + 1].call, Call::perform);
        EXPECT_EQ(calls[before + 1].id, 6u);
        EXPECT_EQ(calls[before + 1].value, expected);
        EXPECT_EQ(calls[before + 2].call, Call::end);
        EXPECT_EQ(calls[before + 2].id, 6u);
        // The controller must hold the new value itself, so that a host that asks for it gets what
        // it was just told.
        EXPECT_EQ(plugin.controller->getParamNormalized(6), expected);
    }
    EXPECT_EQ(plugin.handler.unpairedEdits(), 0);
    view->setFrame(nullptr);
    view->removed();
    view->release();
}

// kivhost's windows, its VST 2 host and its VST 3 host, side by side.
RgbImage shownAfter(HostedPlugin& plugin, int index, float value) {
    std::string error;
    // The function returns a picture, so it cannot use ASSERT, which returns nothing; a failed
    // open is reported and gives an empty picture.
    auto window = EditorWindow::open(plugin, "editor", error);
    EXPECT_TRUE(window) << error;
    if (!window) return RgbImage();
    // Set once the window is open, so the picture shows whether an open editor follows the host,
    // not just what it draws at first.
    plugin.setParameter(index, value);
    // Lets the editor take over the value and redraw before the picture is taken.
    for (int i = 0; i < 5; ++i) window->idle();
    return window->picture();
}

// Sets the same change through both interfaces and compares the two pictures. The VST 2 window
// serves as the reference, so no stored picture is needed.
TEST(Vst3Editor, ShowsTheValuesTheHostSetsAsTheVst2EditorDoes) {
    const struct {
        const char* library;
        int index;
        // The two hosts can take a parameter on different scales: for parameter 5 of Kiv_Spatiora,
        // 2.0 through VST 2 has to look like 1.0 through VST 3.
        float vst2Value, vst3Value;
    } cases[] = {
        {"Kiv_Balvetta", 6, 1.0f, 1.0f},
        {"Kiv_Balvetta", 0, 0.125f, 0.125f},
        {"Kiv_Spatiora", 5, 2.0f, 1.0f},
        {"Kiv_Lumaphase", 3, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        auto vst2 = loadHosted(c.library);
        auto vst3 = loadHosted(vst3BundlePath(c.library));
        ASSERT_TRUE(vst2 && vst3);
        const RgbImage expected = shownAfter(*vst2, c.index, c.vst2Value);
        const RgbImage shown = shownAfter(*vst3, c.index, c.vst3Value);
        EXPECT_TRUE(shown == expected) << c.library << " parameter " << c.index;
        // A fresh instance whose parameter 0 is set to the value it already has, so its picture
        // shows the unchanged state after the same number of idles. Without this comparison the
        // test would also pass if neither editor had drawn the change.
        auto untouched = loadHosted(vst3BundlePath(c.library));
        ASSERT_TRUE(untouched);
        const RgbImage before = shownAfter(*untouched, 0, untouched->parameter(0));
        EXPECT_FALSE(shown == before) << c.library << ": the change shows";
    }
}

// Holds the VST 3 editors in kivhost's window against the stored pictures of the other test
// folders. No parameter is set, so the pictures show the plug-ins as they are loaded.
TEST(Vst3Editor, InKivhostsWindowShowsTheHeadlessPictures) {
    const struct {
        const char* library;
        const char* folder;
        const char* golden;
    } cases[] = {
        {"Kiv_Balvetta", "controller", "balvetta_factory"},
        {"Kiv_Lumaphase", "analyser", "lumaphase_open"},
        {"Kiv_Spatiora", "enhancer", "spatiora_factory"},
        {"Kiv_Dualmira", "msstereo", "dualmira_factory"},
    };
    for (const auto& c : cases) {
        auto plugin = loadHosted(vst3BundlePath(c.library));
        ASSERT_TRUE(plugin);
        std::string error;
        auto window = EditorWindow::open(*plugin, c.library, error);
        ASSERT_TRUE(window) << error;
        // A few idles let the editor finish drawing before its picture is taken.
        for (int i = 0; i < 3; ++i) window->idle();
        EXPECT_TRUE(matchesGolden(window->picture(), goldenPicture(c.folder, c.golden)))
            << c.library;
    }
}

}  // namespace
