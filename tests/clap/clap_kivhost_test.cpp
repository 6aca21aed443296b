// kivhost's commands on the CLAP files as a user runs them: process writes the audio the
// VST 2 library writes, bit for bit; snapshot shows each editor as its golden picture and
// prints the same automation for the same clicks; info and the errors of files that are
// not what they are named. And Debian's Qtractor, scanning the files as it does before
// offering them, finds and loads each plug-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/clap/clap_output_cases.h"
#include "tests/clap/clap_test_support.h"
#include "tests/support/run_command.h"
#include "tests/support/test_host.h"
#include "tests/support/wav_files.h"
#include "tests/x11/x11_test_display.h"

namespace {

// A quarter of a second or so at either rate.
constexpr size_t kClipFrames = 6000;

class SameOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(SameOutput, AsTheVst2Library) {
    const OutputCase& c = GetParam();
    TemporaryFolder folder;
    auto run = [&](const std::string& plugin, const std::string& output) {
        std::vector<std::string> words = {kivhostPath(), "process", plugin,
                                          clipAt(c.rate, kClipFrames), folder.path(output)};
        words.insert(words.end(), c.options.begin(), c.options.end());
        const CommandResult result = runCommand(words);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return wavData(folder.path(output));
    };
    const std::string expected = run(pluginPath(c.library), "vst2.wav");
    ASSERT_EQ(expected.size(), 6000u * 8);
    EXPECT_TRUE(run(clapPath(c.library), "clap.wav") == expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameOutput, testing::ValuesIn(kOutputCases),
                         [](const testing::TestParamInfo<OutputCase>& info) {
                             return testNameOf(info.param.name);
                         });

RgbImage readPicture(const std::string& path) {
    RgbImage image;
    std::string error;
    EXPECT_TRUE(readPng(path, image, error)) << error;
    return image;
}

struct SnapshotCase {
    const char* library;
    std::vector<std::string> options;
    const char* folder;
    const char* golden;
};

// Each editor as opened and after clicks (the about panel, switches), with the automation
// the clicks sent, which must be what the VST 2 library's editor sends.
TEST(ClapSnapshot, EveryEditorShowsItsGoldenPictureAndSendsTheVst2Automation) {
    const SnapshotCase cases[] = {
        {"Kiv_Balvetta", {}, "controller", "balvetta_factory"},
        {"Kiv_Balvetta", {"--click", "147,292"}, "controller", "balvetta_about"},
        {"Kiv_Balvetta", {"--click", "212,254", "--click", "212,254"}, "", ""},
        {"Kiv_Lumaphase", {}, "analyser", "lumaphase_open"},
        {"Kiv_Lumaphase", {"--click", "270,169"}, "", ""},
        {"Kiv_Spatiora", {}, "enhancer", "spatiora_factory"},
        {"Kiv_Spatiora", {"--click", "147,194"}, "enhancer", "spatiora_about"},
        {"Kiv_Spatiora", {"--program", "8"}, "enhancer", "spatiora_room_space_1"},
        {"Kiv_Dualmira", {}, "msstereo", "dualmira_factory"},
        {"Kiv_Dualmira", {"--click", "147,192"}, "msstereo", "dualmira_about"},
    };
    TemporaryFolder folder;
    for (const SnapshotCase& c : cases) {
        SCOPED_TRACE(std::string(c.library) + " " + c.golden);
        auto snapshot = [&](const std::string& plugin, const std::string& picture) {
            std::vector<std::string> words = {kivhostPath(), "snapshot", plugin,
                                              folder.path(picture)};
            words.insert(words.end(), c.options.begin(), c.options.end());
            const CommandResult result = runCommand(words);
            EXPECT_EQ(result.exitCode, 0) << result.err;
            return result.out;
        };
        const std::string automation = snapshot(clapPath(c.library), "clap.png");
        EXPECT_EQ(automation, snapshot(pluginPath(c.library), "vst2.png"));
        const RgbImage shown = readPicture(folder.path("clap.png"));
        EXPECT_TRUE(shown == readPicture(folder.path("vst2.png")));
        if (*c.golden) {
            EXPECT_TRUE(matchesGolden(shown, goldenPicture(c.folder, c.golden)));
        } else {
            EXPECT_NE(automation, "") << "the clicks changed a switch";
        }
    }
}

TEST(ClapInfo, TellsWhatAHostLearnsOfThePlugin) {
    const CommandResult result = runCommand({kivhostPath(), "info", clapPath("Kiv_Spatiora")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* line :
         {"effect: Kiv Spatiora\n", "interface: CLAP\n", "id: kiv-quartelo.spatiora\n",
          "vendor: Kiv\n", "version: 1\n", "features: audio-effect utility stereo\n", "inputs: 2\n",
          "outputs: 2\n", "parameters: 6\n",
          "  1: name \"baseFreq\" label \"\" display \"81.25000 Hz\" value 0.25\n",
          "programs: 32\n", "  0: \"enhanced mix 1\"\n"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "in\n" << result.out;
    const CommandResult byId =
        runCommand({kivhostPath(), "info", clapPath("Kiv_Spatiora") + "#kiv-quartelo.spatiora"});
    EXPECT_EQ(byId.out, result.out);
}

TEST(ClapInfo, RefusesFilesThatAreNotTheCLAPPluginsTheyAreNamed) {
    TemporaryFolder folder;
    const std::string vst2 = folder.path("vst2.clap");
    std::filesystem::copy_file(pluginPath("Kiv_Balvetta"), vst2);
    const std::string balvetta = clapPath("Kiv_Balvetta");
    const struct {
        std::string plugin;
        std::string message;
    } cases[] = {
        {vst2, vst2 + ": not a CLAP plug-in: it exports no clap_entry"},
        {balvetta + "#kiv-quartelo.spatiora",
         balvetta + ": holds no plug-in of the id kiv-quartelo.spatiora (it holds "
                    "kiv-quartelo.balvetta)"},
    };
    for (const auto& c : cases) {
        const CommandResult result = runCommand({kivhostPath(), "info", c.plugin});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "kivhost: " + c.message + "\n");
    }
    const CommandResult missing = runCommand({kivhostPath(), "info", folder.path("none.clap")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.rfind(
                  "kivhost: " + folder.path("none.clap") + ": cannot load the library: ", 0),
              0u)
        << missing.err;
}

// Qtractor scans plug-in files in a helper process of its own, which loads each file,
// makes and initialises every plug-in and prints what it found; Qtractor offers what it
// prints.
TEST(Qtractor, ScansAndLoadsEveryClapFile) {
    const char* scanner = "/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan";
    if (!std::filesystem::exists(scanner)) GTEST_SKIP() << "Qtractor is not installed";
    TemporaryFolder folder;
    {
        std::ofstream list(folder.path("files"));
        for (const char* library : kPackLibraries) list << "CLAP:" << clapPath(library) << "\n";
    }
    const CommandResult result =
        runCommand({"/bin/sh", "-c", std::string(scanner) + " < " + folder.path("files")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const struct {
        const char* library;
        const char* name;
        int parameters;
    } expected[] = {{"Kiv_Balvetta", "Kiv Balvetta", 9},
                    {"Kiv_Lumaphase", "KivLumaphase", 4},
                    {"Kiv_Spatiora", "Kiv Spatiora", 6},
                    {"Kiv_Dualmira", "Mirvel", 5}};
    for (const auto& plugin : expected) {
        // Name, audio ins:outs, MIDI ins:outs, parameters in:out, flags (an editor, state,
        // real-time safe), file, index in the file.
        const std::string line = std::string("CLAP|") + plugin.name + "|2:2|0:0|" +
                                 std::to_string(plugin.parameters) + ":0|GUI,EXT,RT|" +
                                 clapPath(plugin.library) + "|0|";
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\nin\n" << result.out;
    }
}

}  // namespace
