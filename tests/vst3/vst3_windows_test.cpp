// The Windows VST 3 bundles (dist/win32/vst3, dist/win64/vst3) under Wine, on a virtual
// screen and in a prefix of their own: their modules export the entry points hosts look up
// and need no DLL beyond Windows' own; kivhost.exe of each width gives the VST 2 audio bit
// for bit, tells what the Linux kivhost tells, and shows the editors as the golden pictures
// with their edits reaching it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "tests/kit/golden_image.h"
#include "tests/support/portable_executable.h"
#include "tests/support/run_command.h"
#include "tests/support/test_host.h"
#include "tests/support/wav_files.h"
#include "tests/support/wine_desktop.h"
#include "tests/support/wine_run.h"
#include "tests/support/xvfb_display.h"
#include "tests/vst3/vst3_process_cases.h"

namespace {

// The module tests loop over these names. A name serves twice in a path, for the bundle folder and
// for the module file inside it.
const char* const kLibraries[] = {"Kiv_Balvetta", "Kiv_Lumaphase", "Kiv_Spatiora", "Kiv_Dualmira"};

// One build width. The name is the folder under dist, the architecture is the folder under the
// bundle's Contents, and the paths are built from these two. For win64 and Kiv_Dualmira the module
// is dist/win64/vst3/Kiv_Dualmira.vst3/Contents/x86_64-win/Kiv_Dualmira.vst3.
struct Platform {
    const char* name;
    const char* architecture;
    std::string folder() const { return std::string(KIV_SOURCE_ROOT) + "/dist/" + name; }
    std::string kivhost() const { return folder() + "/kivhost.exe"; }
    std::string bundle(const std::string& library) const {
        return folder() + "/vst3/" + library + ".vst3";
    }
    std::string module(const std::string& library) const {
        return bundle(library) + "/Contents/" + architecture + "/" + library + ".vst3";
    }
};

// The order matters: the 32-bit build is at index 0 and the 64-bit one at index 1, and the
// desktop, the test of the other width and the editor cases pick them by index.
const Platform kPlatforms[] = {{"win32", "x86-win"}, {"win64", "x86_64-win"}};

// GoogleTest finds this by argument-dependent lookup and names the parameter with it in its
// output, instead of dumping the struct's bytes.
void PrintTo(const Platform& platform, std::ostream* out) {
    *out << platform.name;
}

// A virtual screen and a Wine prefix of their own for the whole run.
[[maybe_unused]] const testing::Environment* const desktop = testing::AddGlobalTestEnvironment(
    new WineDesktop(KIV_WINE, KIV_WINESERVER, KIV_WINE_PREFIX,
                    {kPlatforms[0].kivhost(), kPlatforms[1].kivhost()}));

// Runs the platform's own kivhost.exe with the arguments, which are taken by value so that the
// program can be put in front of them. Callers whose command produces a file pass its path in
// writes as well as among the arguments; the info command leaves it empty.
CommandResult kivhostExe(const Platform& platform, std::vector<std::string> arguments,
                         const std::string& writes = "") {
    arguments.insert(arguments.begin(), platform.kivhost());
    return runUnderWine(KIV_WINE, arguments, writes);
}

class Vst3WindowsModules : public testing::TestWithParam<Platform> {};

// The sorted exports must equal the list exactly, so an extra export fails as a missing one does.
// So does a decorated name such as _GetPluginFactory@0, the form a 32-bit stdcall function would
// otherwise have.
TEST_P(Vst3WindowsModules, ExportTheEntryPointsUndecoratedAndNeedOnlyWindowsOwnLibraries) {
    for (const char* library : kLibraries) {
        ASSERT_TRUE(std::filesystem::is_regular_file(GetParam().module(library)))
            << GetParam().module(library);
        const PortableExecutable dll = inspect(GetParam().module(library));
        std::vector<std::string> exports = dll.exports;
        std::sort(exports.begin(), exports.end());
        EXPECT_EQ(exports, (std::vector<std::string>{"ExitDll", "GetPluginFactory", "InitDll"}))
            << library;
        // With no imports at all the loop below would check nothing and pass.
        EXPECT_FALSE(dll.imports.empty()) << library;
        for (const std::string& import : dll.imports)
            EXPECT_TRUE(isWindowsOwn(import)) << library << " needs " << import;
        // The library's own DllMain, which hands the module handle to the kit for the
        // bitmap resources.
        EXPECT_NE(dll.symbols.find(" module_instance.cpp"), std::string::npos) << library;
    }
}

// Gives each kivhost.exe a bundle of the other width and compares the whole refusal. On win64 it
// says that the bundle has no 64-bit module, only the one under x86-win, which the 32-bit
// kivhost.exe loads.
TEST_P(Vst3WindowsModules, OfTheOtherWidthAreNamedForTheOtherKivhost) {
    const bool wide = std::string(GetParam().name) == "win64";
    const Platform& other = wide ? kPlatforms[0] : kPlatforms[1];
    const CommandResult result = kivhostExe(GetParam(), {"info", other.bundle("Kiv_Dualmira")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "kivhost: " + other.bundle("Kiv_Dualmira") + ": the bundle has no " +
                              (wide ? "64" : "32") + "-bit module, only " +
                              other.bundle("Kiv_Dualmira") + "\\Contents\\" + other.architecture +
                              "\\Kiv_Dualmira.vst3, which the " + (wide ? "32" : "64") +
                              "-bit kivhost.exe loads\n");
}

// The Linux kivhost's account of the Linux bundle is the reference; each Windows kivhost must
// print the same text about its own bundle, apart from the line that names the module file.
TEST_P(Vst3WindowsModules, TellKivhostWhatTheLinuxModulesTell) {
    for (const char* library : kLibraries) {
        const CommandResult linux = runCommand(
            {kivhostPath(), "info", std::string(KIV_DIST_DIR) + "/vst3/" + library + ".vst3"});
        ASSERT_EQ(linux.exitCode, 0) << linux.err;
        const CommandResult windows = kivhostExe(GetParam(), {"info", GetParam().bundle(library)});
        ASSERT_EQ(windows.exitCode, 0) << windows.err;
        // All but the module's path.
        auto withoutModule = [](const std::string& text) {
            // Cuts from the newline before the module line up to the newline that ends it, which
            // stays: "a\nmodule: x\nb" becomes "a\nb". The second search starts at start + 1
            // because start is itself a newline. The module line must therefore follow another
            // line and end in a newline.
            const auto start = text.find("\nmodule: ");
            return text.substr(0, start) + text.substr(text.find('\n', start + 1));
        };
        EXPECT_EQ(withoutModule(windows.out), withoutModule(linux.out)) << library;
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, Vst3WindowsModules, testing::ValuesIn(kPlatforms),
                         [](const testing::TestParamInfo<Platform>& info) {
                             // The platform names hold only letters and digits, as GoogleTest
                             // requires of a test name's suffix.
                             return std::string(info.param.name);
                         });

// A quarter of a second of the test signal at the rate.
std::string clipOf(int rate) {
    // The integer division drops a remainder, 22050 giving 5512. The size check in the audio test
    // divides the same way, so the two must change together.
    return clipAt(rate, static_cast<size_t>(rate / 4));
}

class Vst3WindowsAudio : public testing::TestWithParam<Vst3ProcessCase> {};

// The Linux kivhost processes the clip with the VST 2 plug-in once, and both Windows hosts then
// process the same clip with the VST 3 bundle. A case carries its options twice, once for each
// plug-in format.
TEST_P(Vst3WindowsAudio, IsTheVst2AudioBitForBit) {
    const Vst3ProcessCase& c = GetParam();
    TemporaryFolder folder;
    std::vector<std::string> linux = {kivhostPath(), "process", pluginPath(c.library),
                                      clipOf(c.rate), folder.path("linux.wav")};
    linux.insert(linux.end(), c.vst2Options.begin(), c.vst2Options.end());
    const CommandResult reference = runCommand(linux);
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const std::string expected = wavData(folder.path("linux.wav"));
    // Eight bytes for each frame of the clip: at 44100 that is 11025 frames and 88200 bytes. This
    // also keeps an empty reference from matching an empty result.
    ASSERT_EQ(expected.size(), static_cast<size_t>(c.rate / 4) * 8);
    for (const Platform& platform : kPlatforms) {
        // Each platform writes a file of its own, so one run's output cannot pass for the other's.
        const std::string out = folder.path(std::string(platform.name) + ".wav");
        std::vector<std::string> words = {"process", platform.bundle(c.library), clipOf(c.rate),
                                          out};
        words.insert(words.end(), c.vst3Options.begin(), c.vst3Options.end());
        const CommandResult result = kivhostExe(platform, words, out);
        ASSERT_EQ(result.exitCode, 0) << platform.name << ": " << result.err;
        EXPECT_EQ(result.err, "") << platform.name;
        // Compared inside EXPECT_TRUE, so that a mismatch does not print the binary data of both
        // files.
        EXPECT_TRUE(wavData(out) == expected) << platform.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Vst3WindowsAudio, testing::ValuesIn(vst3ProcessCases()),
                         [](const testing::TestParamInfo<Vst3ProcessCase>& info) {
                             // Library, case and rate together tell the instances apart, as
                             // GoogleTest needs unique names; testNameOf makes one name of the
                             // three words.
                             return testNameOf((std::string(info.param.library) + " " +
                                                info.param.name + " " +
                                                std::to_string(info.param.rate))
                                                   .c_str());
                         });

// A failed read is recorded without ending the test, since GoogleTest's fatal assertions cannot be
// used in a function that returns a value. The caller then still gets an image to compare.
RgbImage readPicture(const std::string& path) {
    RgbImage image;
    std::string error;
    EXPECT_TRUE(readPng(path, image, error)) << error;
    return image;
}

// Each case opens one editor through the snapshot command, with its clicks, and checks two
// results: what kivhost prints about edits and, where a golden picture is named, the picture it
// wrote.
TEST(Vst3WindowsEditors, ShowTheGoldenPicturesAndSendTheirEditsToTheHost) {
    const struct {
        const Platform* platform;
        const char* library;
        // Ready-made command-line words, appended as they are after the picture's path.
        std::vector<std::string> clicks;
        const char* folder;
        const char* golden;  // null: not compared
        // The whole expected standard output, so an empty text means that no edit may be reported.
        // Two clicks on one spot in a case give two lines, such as parameter 6 going to 1 and back
        // to 0.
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
        {&kPlatforms[1], "Kiv_Dualmira", {}, "msstereo", "dualmira_factory", ""},
        {&kPlatforms[0],
         "Kiv_Balvetta",
         {"--click", "212,254", "--click", "212,254"},
         "",
         nullptr,
         "automation: parameter 6 = 1\nautomation: parameter 6 = 0\n"},
        {&kPlatforms[1],
         "Kiv_Spatiora",
         {"--click", "150,158", "--click", "150,158"},
         "",
         nullptr,
         "automation: parameter 5 = 0.5\nautomation: parameter 5 = 1\n"},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        const std::string picture = folder.path("editor.png");
        // The cases share one file name, so the last picture goes first; otherwise a run that
        // wrote nothing would be judged by its predecessor's picture. Removing a file that does
        // not exist, as in the first case, is no error.
        std::filesystem::remove(picture);
        std::vector<std::string> words = {"snapshot", c.platform->bundle(c.library), picture};
        words.insert(words.end(), c.clicks.begin(), c.clicks.end());
        const CommandResult result = kivhostExe(*c.platform, words, picture);
        ASSERT_EQ(result.exitCode, 0) << c.platform->name << " " << c.library << ": " << result.err;
        EXPECT_EQ(result.out, c.automation) << c.platform->name << " " << c.library;
        // The cases that test edits stop here, after their output has been checked; their folder
        // is empty and must not reach the path below.
        if (!c.golden) continue;
        const std::string golden =
            std::string(KIV_SOURCE_ROOT) + "/tests/" + c.folder + "/golden/" + c.golden + ".png";
        EXPECT_TRUE(matchesGolden(readPicture(picture), golden))
            << c.platform->name << " " << c.golden;
    }
}

}  // namespace
