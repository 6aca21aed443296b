// kivhost hosting the LV2 bundles as a user runs it: the same sound and the same editor as
// the VST 2 libraries, edits reaching the host as port changes, and clear refusals.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/lv2/lv2_binary.h"
#include "tests/support/interface_comparison.h"
#include "tests/support/test_host.h"
#include "tests/x11/x11_test_display.h"

namespace {

// Runs kivhost as a separate process and judges it by what it leaves behind: sound files,
// pictures, printed text and exit codes. The sound and click tests give it the LV2 bundle and the
// VST 2 library in turn and expect equal results. The editor test compares with stored pictures,
// and the last test gives it plug-ins that cannot be loaded.
const char* const libraries[] = {"Kiv_Balvetta", "Kiv_Spatiora", "Kiv_Dualmira", "Kiv_Lumaphase"};

class Lv2Kivhost : public testing::TestWithParam<const char*> {};

TEST_P(Lv2Kivhost, SoundsAsTheVst2LibraryBitForBit) {
    TemporaryFolder folder;
    for (const int rate : {44100, 48000}) {
        const std::string clip = folder.path("clip" + std::to_string(rate) + ".wav");
        // Float samples keep the clip from being rounded to integers on its way to kivhost.
        writeSound(clip, stereoClip(12000, rate), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        for (const auto& options : comparedOptions)
            expectTheSameOutput(bundlePath(GetParam()), pluginPath(GetParam()), clip, options,
                                folder);
    }
}

INSTANTIATE_TEST_SUITE_P(Pack, Lv2Kivhost, testing::ValuesIn(libraries),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // The library's name becomes the end of the test's name; GoogleTest
                             // takes only letters, digits and underscores there, and a new
                             // library's name must keep to that.
                             return std::string(info.param);
                         });

RgbImage readPicture(const std::string& path) {
    RgbImage image;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
    // functions. After a failure the picture goes back as readPng left it, and the caller's
    // comparison still runs.
    EXPECT_TRUE(readPng(path, image, error)) << error;
    return image;
}

TEST(Lv2KivhostEditor, EveryEditorShowsItsVst2PictureInTheHostsWindow) {
    const struct {
        const char* library;
        const char* folder;
        const char* golden;
    } editors[] = {
        {"Kiv_Balvetta", "controller", "balvetta_factory"},
        {"Kiv_Lumaphase", "analyser", "lumaphase_open"},
        {"Kiv_Spatiora", "enhancer", "spatiora_factory"},
        {"Kiv_Dualmira", "msstereo", "dualmira_factory"},
    };
    TemporaryFolder folder;
    for (const auto& editor : editors) {
        const CommandResult result = runCommand(
            {kivhostPath(), "snapshot", bundlePath(editor.library), folder.path("editor.png")});
        // Must stop the test: every round writes to the same editor.png, so after a failed
        // snapshot the comparison would look at the previous editor's picture.
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(matchesGolden(readPicture(folder.path("editor.png")),
                                  goldenPicture(editor.folder, editor.golden)))
            << editor.library;
    }
}

// A click on the controller's swap switch and on the enhancer's mode switch: the host
// receives the port change, as the VST 2 host receives the automation.
TEST(Lv2KivhostEditor, AClickReachesTheHostAsAPortChange) {
    TemporaryFolder folder;
    const struct {
        const char* library;
        const char* click;
        const char* automation;
    } clicks[] = {
        {"Kiv_Balvetta", "212,254", "automation: parameter 6 = 1\n"},
        {"Kiv_Spatiora", "150,158", "automation: parameter 5 = 1\n"},
    };
    for (const auto& c : clicks) {
        // Both formats get the same click and must print the same line, so a port change is
        // reported with the VST 2 parameter's index and value.
        for (const std::string& plugin : {bundlePath(c.library), pluginPath(c.library)}) {
            const CommandResult result = runCommand(
                {kivhostPath(), "snapshot", plugin, folder.path("editor.png"), "--click", c.click});
            ASSERT_EQ(result.exitCode, 0) << result.err;
            // Compares the whole output, so a second change or any other printed line fails as
            // well.
            EXPECT_EQ(result.out, c.automation) << plugin;
        }
    }
}

TEST(Lv2KivhostErrors, BundlesAndUrisThatNameNoPluginAreRefusedClearly) {
    TemporaryFolder folder;
    // A copy of a bundle without its binary, and a folder that is no bundle.
    const std::string copy = folder.path("Kiv_Balvetta.lv2");
    std::filesystem::copy(bundlePath("Kiv_Balvetta"), copy);
    // The rest of the bundle stays, so the refusal has to come from the absent binary and not from
    // an absent description.
    std::filesystem::remove(copy + "/Kiv_Balvetta.so");
    std::filesystem::create_directory(folder.path("Empty.lv2"));
    // A valid input file leaves the plug-in as the only thing for "process" to refuse.
    writeSound(folder.path("in.wav"), stereoClip(100), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const struct {
        std::string plugin;
        std::string message;
    } cases[] = {
        {copy, "Kiv_Balvetta.so is missing"},
        {folder.path("Empty.lv2"), "the bundle holds no LV2 plug-in"},
        {folder.path("Absent.lv2"), "no such LV2 bundle folder"},
        {"urn:kiv-quartelo:no-such-plugin", "no LV2 plug-in of this URI is installed"},
    };
    for (const auto& c : cases) {
        for (const std::string command : {"info", "process"}) {
            std::vector<std::string> words = {kivhostPath(), command, c.plugin};
            if (command == "process")
                words.insert(words.end(), {folder.path("in.wav"), folder.path("out.wav")});
            const CommandResult result = runCommand(words);
            EXPECT_EQ(result.exitCode, 1) << c.plugin;
            EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
            // One newline means one line: the message may not be followed by further errors.
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
            // The folder serves all the cases, so a refused "process" must not leave even an empty
            // output file behind.
            EXPECT_FALSE(std::filesystem::exists(folder.path("out.wav")));
        }
    }
}

}  // namespace
