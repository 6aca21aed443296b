/*
 * Starts the Xvfb and replaces any inherited DISPLAY with its name.
 */
#include "tests/support/xvfb_display.h"

#include <cstdlib>
#include <string>

void XvfbDisplay::SetUp() {
    std::string error;
    server = XvfbServer::start(error);
    ASSERT_TRUE(server) << error;
    setenv("DISPLAY", server->display().c_str(), 1);
}
