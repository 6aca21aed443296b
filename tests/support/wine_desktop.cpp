/*
 * Brings up the display, then checks the needed files and boots the prefix, and takes it down in
 * reverse.
 */
#include "tests/support/wine_desktop.h"

#include <cstdlib>
#include <filesystem>

#include "tests/support/run_command.h"
#include "tests/support/wine_run.h"

WineDesktop::WineDesktop(std::string wineProgram, std::string wineserverProgram,
                         std::string prefixFolder, std::vector<std::string> neededFiles)
    : wine(std::move(wineProgram)),
      wineserver(std::move(wineserverProgram)),
      prefix(std::move(prefixFolder)),
      needed(std::move(neededFiles)) {}

void WineDesktop::SetUp() {
    XvfbDisplay::SetUp();
    // A failed ASSERT in the base's SetUp returns from that function alone, so without this check
    // Wine would be booted with no display.
    if (testing::Test::HasFatalFailure()) return;
    useWinePrefix(prefix);
    unsetenv("WAYLAND_DISPLAY");
    for (const std::string& file : needed)
        ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing: scripts/build makes it";
    const CommandResult boot = runCommand({wine, "wineboot", "-i"});
    ASSERT_EQ(boot.exitCode, 0) << boot.err;
}

void WineDesktop::TearDown() {
    // Ends the Wine processes while their display is still there.
    runCommand({wineserver, "--kill"});
    XvfbDisplay::TearDown();
}
