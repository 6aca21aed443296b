// The committed setup pictures are what the artwork generator draws.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/file_bytes.h"

namespace {

// Draws the setup pictures anew into a temporary folder and compares them byte for byte with those
// in the source tree, so a change to the generator or to a picture alone fails.
TEST(SetupArtwork, TheCommittedBackgroundAndIconAreWhatTheGeneratorDraws) {
    char folder[] = "/tmp/kiv-setup-artwork-XXXXXX";
    // mkdtemp writes the unique name over the Xs, so folder has to be a writable array.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string command = std::string(KIV_MAKE_ARTWORK) + " " + folder;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : {"background3.bmp", "105.ico"}) {
        const std::string drawn = readBytes(std::string(folder) + "/setup/artwork/" + name);
        const std::string committed =
            readBytes(std::string(KIV_SOURCE_ROOT) + "/setup/artwork/" + name);
        EXPECT_FALSE(drawn.empty()) << name;
        // Compared as a bool so that a failure does not print the binary contents.
        EXPECT_TRUE(drawn == committed) << name << " differs: run scripts/generate-artwork";
    }
    std::system((std::string("rm -rf ") + folder).c_str());
}

}  // namespace
