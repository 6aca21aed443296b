// kivhost with the VST 3 bundles as a user runs it: the same audio as the VST 2 libraries
// give, bit for bit; what info tells of a bundle; the editors' pictures in kivhost
// snapshot's X window; presses reaching the host as automation; and the messages for what
// is no bundle.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/kit/golden_image.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/wav_files.h"
#include "tests/support/xvfb_display.h"
#include "tests/vst3/vst3_fixture.h"
#include "tests/vst3/vst3_process_cases.h"

namespace {

// Registered before main runs; gtest owns the object and sets it up ahead of the first test, so
// the snapshot commands find a display.
testing::Environment* const xvfb = testing::AddGlobalTestEnvironment(new XvfbDisplay);

// A quarter of a second of the test signal at the rate.
std::string clipOf(int rate) {
    // Whole frames only: 44100 / 4 gives 11025, and a remainder would be dropped.
    return clipAt(rate, static_cast<size_t>(rate / 4));
}

// Runs kivhost's process command on the clip, with the options after the two file names, and
// returns the audio data of the file it wrote. Standard error must be empty, so even a warning
// beside exit code 0 fails. The checks here are not fatal; the caller's size check is what ends a
// test whose output did not come out.
std::string processed(const std::string& plugin, int rate, const std::vector<std::string>& options,
                      const std::string& out) {
    std::vector<std::string> words = {kivhostPath(), "process", plugin, clipOf(rate), out};
    words.insert(words.end(), options.begin(), options.end());
    const CommandResult result = runCommand(words);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    return wavData(out);
}

class Vst3Audio : public testing::TestWithParam<Vst3ProcessCase> {};

// Both formats get the same clip but their own option lists, which leaves room for parameters
// whose values are scaled differently, such as the mode of Kiv_Spatiora, where VST 2's 2 is VST
// 3's 1.
TEST_P(Vst3Audio, IsTheVst2AudioBitForBit) {
    const Vst3ProcessCase& c = GetParam();
    TemporaryFolder folder;
    const std::string expected =
        processed(pluginPath(c.library), c.rate, c.vst2Options, folder.path("vst2.wav"));
    // Eight bytes to a frame: at 44100 that is 11025 * 8 = 88200 bytes. Fatal, because two empty
    // or cut-off results would also compare as equal.
    ASSERT_EQ(expected.size(), static_cast<size_t>(c.rate / 4) * 8);
    const std::string written =
        processed(vst3BundlePath(c.library), c.rate, c.vst3Options, folder.path("vst3.wav"));
    // Compared inside EXPECT_TRUE so that a difference prints the case and not the whole audio as
    // text.
    EXPECT_TRUE(written == expected) << c.library << " " << c.name << " at " << c.rate;
    // A case with options must also change the signal, or equal outputs would prove little. The
    // analyser is left out, as are cases without options, since their output may well be the
    // input.
    if (c.library != std::string("Kiv_Lumaphase") && !c.vst2Options.empty()) {
        EXPECT_NE(expected, wavData(clipOf(c.rate))) << "the case does something";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Vst3Audio, testing::ValuesIn(vst3ProcessCases()),
                         [](const testing::TestParamInfo<Vst3ProcessCase>& info) {
                             // gtest wants unique names, so library, case name and rate all go in:
                             // the same case at two rates would otherwise clash.
                             return testNameOf((std::string(info.param.library) + " " +
                                                info.param.name + " " +
                                                std::to_string(info.param.rate))
                                                   .c_str());
                         });

TEST(Vst3Kivhost, InfoTellsTheBundlesClassBusesParametersAndPrograms) {
    const CommandResult result =
        runCommand({kivhostPath(), "info", vst3BundlePath("Kiv_Spatiora")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Seven parameters are the plug-in's six, ids 0 to 5, and the program change after them as id
    // 6. The module line shows the path inside the bundle, although the command was given the
    // bundle.
    const std::string expectedStart =
        "effect: Kiv Spatiora\n"
        "interface: VST 3\n"
        "module: " +
        vst3BundlePath("Kiv_Spatiora") +
        "/Contents/x86_64-linux/Kiv_Spatiora.so\n"
        "class id: 5653544B7653706B6976207370617469\n"
        "category: Audio Module Class\n"
        "sub categories: Fx|Spatial\n"
        "vendor: Kiv\n"
        "version: 1\n"
        "sdk version: VST 3.7.14\n"
        "controller: the component\n"
        "latency: 0 samples\n"
        "tail: 0 samples\n"
        "inputs: 2\n"
        "  bus 0: \"Stereo In\" main, 2 channels, active by default\n"
        "outputs: 2\n"
        "  bus 0: \"Stereo Out\" main, 2 channels, active by default\n"
        "parameters: 7\n"
        "  0: name \"width\" label \"dB\" display \"50.00000 dB\" value 0.5\n"
        "  1: name \"baseFreq\" label \"Hz\" display \"81.25000 Hz\" value 0.25\n"
        "  2: name \"emphasis\" label \"\" display \"0.000000\" value 0\n"
        "  3: name \"process\" label \"\" display \"1.000000\" value 1\n"
        "  4: name \"phase\" label \"\" display \"0.000000\" value 0\n"
        "  5: name \"mode\" label \"\" display \"0.000000\" value 0\n"
        "  6: name \"Program\" label \"\" display \"enhanced mix 1\" value 0\n"
        "programs: 32\n"
        "  0: \"enhanced mix 1\"\n";
    // Compares up to program 0 only. Output shorter than this gives a shorter substring, which
    // fails as unequal.
    EXPECT_EQ(result.out.substr(0, expectedStart.size()), expectedStart);
    // Program 31 is the last of 32, so finding it shows that the list runs to its end.
    EXPECT_NE(result.out.find("  31: \"init\"\n"), std::string::npos);
    // The slash at the end is deliberate: a folder path typed that way must still be taken as the
    // bundle.
    const CommandResult analyser =
        runCommand({kivhostPath(), "info", vst3BundlePath("Kiv_Lumaphase") + "/"});
    ASSERT_EQ(analyser.exitCode, 0) << analyser.err;
    EXPECT_NE(analyser.out.find("sub categories: Fx|Analyzer\n"), std::string::npos);
    EXPECT_NE(analyser.out.find("tail: infinite\n"), std::string::npos);
}

TEST(Vst3Kivhost, SnapshotsShowTheEditorsAsTheVst2GoldenPictures) {
    // An empty option list pictures the editor as it opens; with --click the picture shows what
    // the press led to. The folder names the plug-in's own test directory, whose golden pictures
    // are used here.
    const struct {
        const char* library;
        std::vector<std::string> options;
        const char* folder;
        const char* golden;
    } cases[] = {
        {"Kiv_Balvetta", {}, "controller", "balvetta_factory"},
        {"Kiv_Balvetta", {"--click", "147,292"}, "controller", "balvetta_about"},
        {"Kiv_Lumaphase", {}, "analyser", "lumaphase_open"},
        {"Kiv_Spatiora", {}, "enhancer", "spatiora_factory"},
        {"Kiv_Spatiora", {"--click", "147,194"}, "enhancer", "spatiora_about"},
        {"Kiv_Dualmira", {}, "msstereo", "dualmira_factory"},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        std::vector<std::string> words = {kivhostPath(), "snapshot", vst3BundlePath(c.library),
                                          folder.path("editor.png")};
        words.insert(words.end(), c.options.begin(), c.options.end());
        const CommandResult result = runCommand(words);
        // Every round writes the same editor.png, so a failed command has to end the test here, or
        // the picture of the round before would be compared.
        ASSERT_EQ(result.exitCode, 0) << result.err;
        RgbImage picture;
        std::string error;
        ASSERT_TRUE(readPng(folder.path("editor.png"), picture, error)) << error;
        EXPECT_TRUE(matchesGolden(picture, std::string(KIV_SOURCE_DIR) + "/tests/" + c.folder +
                                               "/golden/" + c.golden + ".png"))
            << c.golden;
    }
}

// Gives the same presses to both formats and compares the whole standard output, so an extra,
// absent or reordered automation line fails. Pressing one spot repeatedly also shows the value
// coming back: the switch of Kiv_Balvetta goes to 1 and then to 0.
TEST(Vst3Kivhost, ClicksInTheEditorReachTheHostAsItsEdits) {
    const struct {
        const char* library;
        std::vector<std::string> clicks;
        const char* vst2Automation;
        const char* vst3Automation;
    } cases[] = {
        {"Kiv_Balvetta",
         {"--click", "212,254", "--click", "212,254"},
         "automation: parameter 6 = 1\nautomation: parameter 6 = 0\n",
         "automation: parameter 6 = 1\nautomation: parameter 6 = 0\n"},
        {"Kiv_Lumaphase",
         {"--click", "270,169"},
         "automation: parameter 2 = 1\n",
         "automation: parameter 2 = 1\n"},
        // The mode switch: VST 2 values 1, 2, 0; VST 3 values 0.5, 1, 0.
        {"Kiv_Spatiora",
         {"--click", "150,158", "--click", "150,158", "--click", "150,158"},
         "automation: parameter 5 = 1\nautomation: parameter 5 = 2\nautomation: parameter 5 = 0\n",
         "automation: parameter 5 = 0.5\nautomation: parameter 5 = 1\n"
         "automation: parameter 5 = 0\n"},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        for (bool vst3 : {false, true}) {
            // One file for each format, as both pictures are needed after the inner loop.
            const std::string picture = folder.path(vst3 ? "vst3.png" : "vst2.png");
            std::vector<std::string> words = {
                kivhostPath(), "snapshot", vst3 ? vst3BundlePath(c.library) : pluginPath(c.library),
                picture};
            words.insert(words.end(), c.clicks.begin(), c.clicks.end());
            const CommandResult result = runCommand(words);
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.out, vst3 ? c.vst3Automation : c.vst2Automation) << c.library;
        }
        EXPECT_EQ(readBytes(folder.path("vst3.png")), readBytes(folder.path("vst2.png")))
            << c.library << ": the same picture after the clicks";
    }
}

TEST(Vst3Kivhost, NamesWhatIsNoBundleOrModule) {
    TemporaryFolder folder;
    // A bundle with its platform folder but no module inside, which must give another message than
    // a path that does not exist.
    std::filesystem::create_directories(folder.path("Hollow.vst3/Contents/x86_64-linux"));
    // The last two cases load properly and fail on their options. Kiv_Balvetta's 16 programs end
    // at 15, so 16 is one too many; 2 is a mode in VST 2 terms, but a VST 3 value ends at 1.
    const struct {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{"info", folder.path("None.vst3")},
         folder.path("None.vst3") + ": no such VST 3 bundle or module"},
        {{"info", folder.path("Hollow.vst3")},
         folder.path("Hollow.vst3") + ": the bundle has no module for this platform (" +
             folder.path("Hollow.vst3/Contents/x86_64-linux/Hollow.so") + ")"},
        {{"process", vst3BundlePath("Kiv_Balvetta"), clipOf(44100), folder.path("out.wav"),
          "--program", "16"},
         "--program 16: the plug-in has programs 0 to 15"},
        {{"process", vst3BundlePath("Kiv_Spatiora"), clipOf(44100), folder.path("out.wav"), "--set",
          "5=2"},
         "--set 5=2: parameter 5 takes values of 0 to 1 (--force-value sends it all the same)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = {kivhostPath()};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const CommandResult result = runCommand(words);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "kivhost: " + c.message + "\n");
    }
    // Both process cases name this file, so its absence shows that bad options are refused before
    // any output is created.
    EXPECT_FALSE(std::filesystem::exists(folder.path("out.wav")));
}

}  // namespace
