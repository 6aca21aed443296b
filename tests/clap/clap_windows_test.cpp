// The Windows CLAP files (dist/win32/clap, dist/win64/clap) in kivhost.exe under Wine, on
// a virtual screen and in a Wine prefix of the program's own: process writes the audio the
// Linux VST 2 library writes (the VST 2 builds of all three platforms are held to the same
// bytes by the Windows tests), every editor's snapshot shows its golden picture and sends
// the automation of the same clicks; and each file exports only clap_entry and needs no
// DLL beyond Windows' own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "tests/clap/clap_output_cases.h"
#include "tests/clap/clap_test_support.h"
#include "tests/kit/golden_image.h"
#include "tests/support/portable_executable.h"
#include "tests/support/run_command.h"
#include "tests/support/test_host.h"
#include "tests/support/wav_files.h"
#include "tests/support/wine_desktop.h"
#include "tests/support/wine_run.h"
#include "tests/support/xvfb_display.h"

namespace {

struct Platform {
    const char* name;
    std::string folder() const { return std::string(KIV_SOURCE_ROOT) + "/dist/" + name; }
    std::string kivhost() const { return folder() + "/kivhost.exe"; }
    std::string clap(const std::string& library) const {
        return folder() + "/clap/" + library + ".clap";
    }
};

const Platform kPlatforms[] = {{"win32"}, {"win64"}};

std::string goldenPicture(const std::string& folder, const std::string& name) {
    return std::string(KIV_SOURCE_ROOT) + "/tests/" + folder + "/golden/" + name + ".png";
}

// The screen first, then the Wine prefix: Wine's windows go to the display it starts with.
[[maybe_unused]] const testing::Environment* const prefix = testing::AddGlobalTestEnvironment(
    new WineDesktop(KIV_WINE, KIV_WINESERVER, KIV_WINE_PREFIX,
                    {kPlatforms[0].clap("Kiv_Balvetta"), kPlatforms[1].clap("Kiv_Balvetta")}));

// A quarter of a second or so at either rate.
constexpr size_t kClipFrames = 6000;

// Every case of the table on one platform or the other, in turn: each runs once under
// Wine, and both platforms meet every plug-in and both rates.
class SameOutputUnderWine : public testing::TestWithParam<size_t> {};

TEST_P(SameOutputUnderWine, AsTheVst2Library) {
    const OutputCase& c = kOutputCases[GetParam()];
    const Platform& platform = kPlatforms[GetParam() % 2];
    SCOPED_TRACE(std::string(platform.name) + " " + c.name);
    TemporaryFolder folder;
    const std::string clip = clipAt(c.rate, kClipFrames);
    std::vector<std::string> linux = {kivhostPath(), "process", pluginPath(c.library), clip,
                                      folder.path("vst2.wav")};
    linux.insert(linux.end(), c.options.begin(), c.options.end());
    const CommandResult reference = runCommand(linux);
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const std::string output = folder.path("clap.wav");
    std::vector<std::string> windows = {platform.kivhost(), "process", platform.clap(c.library),
                                        clip, output};
    windows.insert(windows.end(), c.options.begin(), c.options.end());
    const CommandResult result = runUnderWine(KIV_WINE, windows, output);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string expected = wavData(folder.path("vst2.wav"));
    ASSERT_EQ(expected.size(), 6000u * 8);
    EXPECT_TRUE(wavData(output) == expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameOutputUnderWine, testing::Range<size_t>(0, kOutputCases.size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return std::string(kPlatforms[info.param % 2].name) + "_" +
                                    testNameOf(kOutputCases[info.param].name);
                         });

RgbImage readPicture(const std::string& path) {
    RgbImage image;
    std::string error;
    EXPECT_TRUE(readPng(path, image, error)) << error;
    return image;
}

TEST(ClapEditorsUnderWine, ShowTheirGoldenPicturesAndSendTheAutomationOfClicks) {
    const struct {
        const Platform* platform;
        const char* library;
        std::vector<std::string> options;
        const char* folder;
        const char* golden;
        const char* automation;
    } cases[] = {
        {&kPlatforms[0], "Kiv_Balvetta", {}, "controller", "balvetta_factory", ""},
        {&kPlatforms[0], "Kiv_Lumaphase", {}, "analyser", "lumaphase_open", ""},
        {&kPlatforms[0], "Kiv_Spatiora", {"--click", "147,194"}, "enhancer", "spatiora_about", ""},
        {&kPlatforms[0], "Kiv_Dualmira", {}, "msstereo", "dualmira_factory", ""},
        {&kPlatforms[1],
         "Kiv_Balvetta",
         {"--click", "147,292"},
         "controller",
         "balvetta_about",
         ""},
        {&kPlatforms[1], "Kiv_Lumaphase", {}, "analyser", "lumaphase_open", ""},
        {&kPlatforms[1], "Kiv_Spatiora", {}, "enhancer", "spatiora_factory", ""},
        {&kPlatforms[1], "Kiv_Dualmira", {"--click", "147,192"}, "msstereo", "dualmira_about", ""},
        {&kPlatforms[0],
         "Kiv_Balvetta",
         {"--click", "212,254"},
         "",
         "",
         "automation: parameter 6 = 1\n"},
        {&kPlatforms[1],
         "Kiv_Lumaphase",
         {"--click", "270,169"},
         "",
         "",
         "automation: parameter 2 = 1\n"},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform->name) + " " + c.library + " " + c.golden);
        const std::string picture = folder.path(std::string(c.platform->name) + ".png");
        std::vector<std::string> words = {c.platform->kivhost(), "snapshot",
                                          c.platform->clap(c.library), picture};
        words.insert(words.end(), c.options.begin(), c.options.end());
        const CommandResult result = runUnderWine(KIV_WINE, words, picture);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.automation);
        if (*c.golden) {
            EXPECT_TRUE(matchesGolden(readPicture(picture), goldenPicture(c.folder, c.golden)));
        }
    }
}

TEST(ClapFilesForWindows, ExportOnlyTheEntryAndNeedOnlyWindowsOwnLibraries) {
    for (const Platform& platform : kPlatforms)
        for (const char* library : kPackLibraries) {
            SCOPED_TRACE(platform.clap(library));
            const PortableExecutable file = inspect(platform.clap(library));
            EXPECT_EQ(file.exports, std::vector<std::string>{"clap_entry"});
            EXPECT_FALSE(file.imports.empty());
            for (const std::string& import : file.imports)
                EXPECT_TRUE(isWindowsOwn(import)) << import;
            // The library's own DllMain, which hands the module handle to the kit.
            EXPECT_NE(file.symbols.find(" module_instance.cpp"), std::string::npos);
        }
}

}  // namespace
