// The X display of the editor tests: an Xvfb started for the test program (DISPLAY names
// it while the tests run), and what the tests do on it.
#pragma once

// gtest before Xlib, whose None macro would break it.
// clang-format off
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

#include <string>
#include <vector>

#include "host/editor_window.h"
#include "tests/kit/golden_image.h"

// The golden picture of a plug-in's editor in the headless tests ("controller",
// "balvetta_factory").
std::string goldenPicture(const std::string& folder, const std::string& name);

// Whether xdotool is installed (a build for Linux alone may lack it); the tests that drive
// the editors with real input skip without it.
bool xdotoolInstalled();
#define KIV_SKIP_WITHOUT_XDOTOOL() \
    if (!xdotoolInstalled()) GTEST_SKIP() << "xdotool is not installed"

// Runs xdotool with the arguments while the editor is idled as a host does, then idles a
// few times more so that what it did has arrived; true when xdotool succeeded.
bool xdotool(EditorWindow& editor, const std::vector<std::string>& arguments);

// Every window below window, depth first.
std::vector<Window> windowsBelow(Display* display, Window window);
// Every window on the display, counted down from the root.
int windowCount(Display* display);
