// The Windows deliverables beside the Linux ones: kivhost.exe and the DLLs of dist/win32
// and dist/win64 run under Wine on the same clips and settings as the Linux build and must
// write the same files, print the same line for the same mistake, and export and import
// only what a Windows host and a bare Windows give them.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/support/file_bytes.h"
#include "tests/support/portable_executable.h"
#include "tests/support/run_command.h"
#include "tests/support/test_host.h"
#include "tests/support/wine_run.h"

namespace {

const char* const kLibraries[] = {"Kiv_Balvetta", "Kiv_Lumaphase", "Kiv_Spatiora", "Kiv_Dualmira"};

struct Platform {
    const char* name;
    bool underWine;
    const char* libraryExtension;
    std::string folder() const { return std::string(KIV_SOURCE_ROOT) + "/dist/" + name; }
    std::string kivhost() const { return folder() + (underWine ? "/kivhost.exe" : "/kivhost"); }
    std::string library(const std::string& name) const {
        return folder() + "/" + name + libraryExtension;
    }
};

const Platform kLinux{"linux-x86_64", false, ".so"};
const Platform kWindows[] = {{"win32", true, ".dll"}, {"win64", true, ".dll"}};

void PrintTo(const Platform& platform, std::ostream* out) {
    *out << platform.name;
}

// Runs kivhost; writes names the file that a successful run makes, if any.
CommandResult kivhost(const Platform& platform, std::vector<std::string> arguments,
                      const std::string& writes = "") {
    arguments.insert(arguments.begin(), platform.kivhost());
    return platform.underWine ? runUnderWine(KIV_WINE, arguments, writes) : runCommand(arguments);
}

// One Wine prefix in the build tree for the whole run, headless. Its server outlives each
// run by a few seconds, so the runs that follow one another share it; it is stopped at the
// end. (A server made persistent now and then lets a run end at once with exit code 0.)
class WineEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        useWinePrefix(KIV_WINE_PREFIX);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        for (const Platform& platform : kWindows)
            ASSERT_TRUE(std::filesystem::exists(platform.kivhost()))
                << platform.kivhost() << " is missing: scripts/build makes it";
        // The first run creates the prefix.
        const CommandResult first = kivhost(kWindows[0], {"--help"});
        ASSERT_EQ(first.exitCode, 0) << first.err;
    }
    void TearDown() override { runCommand({KIV_WINESERVER, "--kill"}); }
};

[[maybe_unused]] const testing::Environment* const wine =
    testing::AddGlobalTestEnvironment(new WineEnvironment);

uint32_t littleEndian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Where a WAV file's PEAK chunk keeps the time it was written, or 0 if it has none.
size_t peakTimestampOffset(const std::string& bytes) {
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = littleEndian32(bytes, at + 4);
        if (bytes.compare(at, 4, "PEAK") == 0) return at + 12;
        if (bytes.compare(at, 4, "data") == 0) return 0;
        at += 8 + size + (size & 1);
    }
    return 0;
}

// The clips, written once for the run.
class Clips {
  public:
    Clips() {
        write("stereo.wav", 44100, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 24000, 1.0f);
        // Beyond full scale in places, where the integer formats are clipped.
        write("loud.wav", 48000, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 9000, 2.5f);
        write("mono16.wav", 48000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 15000, 1.0f);
        write("stereo24.wav", 96000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 20000, 1.0f);
        write("stereo32.wav", 22050, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_32, 7000, 1.0f);
        write("stereo64.wav", 44100, 2, SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 7000, 1.0f);
        write("mono8.wav", 8000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 5000, 1.0f);
        writeTwelveBit("mono12.wav", 6000);
    }
    std::string path(const std::string& name) const { return folder.path(name); }

  private:
    void write(const std::string& name, int rate, int channels, int format, size_t frames,
               float gain) {
        const StereoBuffer signal = testSignal(frames, static_cast<unsigned>(name.size()));
        std::vector<float> samples;
        for (size_t i = 0; i < frames; ++i) {
            samples.push_back(gain * signal.left[i]);
            if (channels == 2) samples.push_back(gain * signal.right[i]);
        }
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        SNDFILE* file = sf_open(path(name).c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(file) << sf_strerror(nullptr);
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
        sf_close(file);
    }
    // 12-bit samples in 16-bit containers, as WAV files hold them: the high bits.
    void writeTwelveBit(const std::string& name, size_t frames) {
        const StereoBuffer signal = testSignal(frames, 12);
        std::ofstream file(path(name), std::ios::binary);
        auto word = [&](uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) file.put(static_cast<char>((value >> (8 * i)) & 0xff));
        };
        const auto dataBytes = static_cast<uint32_t>(2 * frames);
        file.write("RIFF", 4);
        word(36 + dataBytes, 4);
        file.write("WAVEfmt ", 8);
        word(16, 4), word(1, 2), word(1, 2), word(32000, 4), word(64000, 4), word(2, 2);
        word(12, 2);
        file.write("data", 4);
        word(dataBytes, 4);
        for (size_t i = 0; i < frames; ++i) {
            const auto sample = static_cast<int16_t>(std::lround(signal.left[i] * 2047.0f) * 16);
            word(static_cast<uint16_t>(sample), 2);
        }
    }
    TemporaryFolder folder;
};

const Clips& clips() {
    static const Clips made;
    return made;
}

struct ProcessCase {
    const char* name;
    const char* library;
    const char* clip;
    std::vector<std::string> options;
    const char* outputName;  // its extension chooses the container
};

void PrintTo(const ProcessCase& c, std::ostream* out) {
    *out << c.name;
}

const ProcessCase processCases[] = {
    {"Balvetta as loaded", "Kiv_Balvetta", "stereo.wav", {}, "out.wav"},
    {"Balvetta program and odd blocks in pcm16",
     "Kiv_Balvetta",
     "loud.wav",
     {"--program", "3", "--block", "333", "--format", "pcm16"},
     "out.wav"},
    {"Balvetta settings on mono in pcm24",
     "Kiv_Balvetta",
     "mono16.wav",
     {"--set", "0=0.9", "--set", "2=0.2", "--set", "6=1", "--format", "pcm24"},
     "out.wav"},
    {"Balvetta accumulating in double",
     "Kiv_Balvetta",
     "stereo24.wav",
     {"--accumulating", "--block", "333", "--set", "1=1", "--format", "double"},
     "out.wav"},
    {"Lumaphase passes audio", "Kiv_Lumaphase", "stereo32.wav", {"--block", "333"}, "out.wav"},
    {"Lumaphase loud in pcm32",
     "Kiv_Lumaphase",
     "loud.wav",
     {"--set", "1=1", "--format", "pcm32"},
     "out.wav"},
    {"Spatiora program", "Kiv_Spatiora", "stereo.wav", {"--program", "5"}, "out.wav"},
    {"Spatiora program and odd blocks in pcm16",
     "Kiv_Spatiora",
     "stereo24.wav",
     {"--program", "17", "--block", "333", "--format", "pcm16"},
     "out.wav"},
    {"Spatiora settings on mono 8 bit",
     "Kiv_Spatiora",
     "mono8.wav",
     {"--set", "0=0.7", "--set", "1=2", "--set", "3=0.25", "--latency", "2048", "--force-value"},
     "out.wav"},
    {"Spatiora mode 2",
     "Kiv_Spatiora",
     "stereo.wav",
     {"--set", "5=2", "--set", "0=0.6"},
     "out.wav"},
    {"Balvetta on 12-bit mono", "Kiv_Balvetta", "mono12.wav", {"--set", "0=0.3"}, "out.wav"},
    {"Dualmira program and odd blocks",
     "Kiv_Dualmira",
     "stereo64.wav",
     {"--program", "2", "--block", "333"},
     "out.wav"},
    {"Dualmira program in double",
     "Kiv_Dualmira",
     "stereo24.wav",
     {"--program", "10", "--format", "double"},
     "out.wav"},
    {"Dualmira loud on accumulating odd blocks",
     "Kiv_Dualmira",
     "loud.wav",
     {"--accumulating", "--block", "333", "--set", "0=1", "--format", "pcm24"},
     "out.wav"},
};

class SameFiles : public testing::TestWithParam<ProcessCase> {};

// How far apart the clocks of Linux and of a program under Wine may read, in seconds.
constexpr uint32_t kClockMargin = 600;

TEST_P(SameFiles, OnLinuxAnd32And64BitWindows) {
    const ProcessCase& c = GetParam();
    TemporaryFolder folder;
    const auto started = static_cast<uint32_t>(std::time(nullptr));
    auto run = [&](const Platform& platform) {
        const std::string output = folder.path(std::string(platform.name) + "-" + c.outputName);
        std::vector<std::string> arguments = {"process", platform.library(c.library),
                                              clips().path(c.clip), output};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CommandResult result = kivhost(platform, arguments, output);
        EXPECT_EQ(result.exitCode, 0) << platform.name << ": " << result.err;
        return readBytes(output);
    };
    std::string expected = run(kLinux);
    ASSERT_GT(expected.size(), 44u);
    const size_t timestamp = peakTimestampOffset(expected);
    for (const Platform& platform : kWindows) {
        std::string written = run(platform);
        const auto finished = static_cast<uint32_t>(std::time(nullptr));
        ASSERT_EQ(written.size(), expected.size()) << platform.name;
        // The PEAK chunk of float files says when the file was written; the rest is equal.
        // The time is Wine's clock, read differently from ours: it can lie a second before
        // this case started (seen at a new prefix's first run), so it is only held to be a
        // time of this run within a margin that no zone offset or epoch mix-up fits in.
        if (timestamp) {
            const uint32_t when = littleEndian32(written, timestamp);
            EXPECT_TRUE(when + kClockMargin >= started && when <= finished + kClockMargin)
                << platform.name << ": written at " << when << ", run from " << started << " to "
                << finished;
            written.replace(timestamp, 4, expected, timestamp, 4);
        }
        EXPECT_TRUE(written == expected) << platform.name << " wrote other bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SameFiles, testing::ValuesIn(processCases),
                         [](const testing::TestParamInfo<ProcessCase>& info) {
                             return testNameOf(info.param.name);
                         });

// The PEAK chunk of float files says when the file was written; the rest is equal.
void expectSameFile(std::string written, const std::string& expected, const char* platform) {
    ASSERT_EQ(written.size(), expected.size()) << platform;
    const size_t timestamp = peakTimestampOffset(expected);
    if (timestamp) written.replace(timestamp, 4, expected, timestamp, 4);
    size_t first = 0;
    while (first < written.size() && written[first] == expected[first]) ++first;
    EXPECT_TRUE(written == expected) << platform << " wrote other bytes from byte " << first;
}

// The output replaces its input: the input is read to its end and closed first.
TEST(SameFiles, InPlace) {
    TemporaryFolder folder;
    const std::string original = readBytes(clips().path("stereo24.wav"));
    auto run = [&](const Platform& platform) {
        const std::string file = folder.path(std::string(platform.name) + ".wav");
        // The file exists before the run, so the run's helper cannot tell a run that Wine
        // ended before it began: a file left as it was is processed again, a processed
        // one never.
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::filesystem::copy_file(clips().path("stereo24.wav"), file,
                                       std::filesystem::copy_options::overwrite_existing);
            const CommandResult result = kivhost(
                platform,
                {"process", platform.library("Kiv_Dualmira"), file, file, "--program", "4"}, file);
            EXPECT_EQ(result.exitCode, 0) << platform.name << ": " << result.err;
            if (readBytes(file) != original) break;
        }
        return readBytes(file);
    };
    const std::string expected = run(kLinux);
    ASSERT_NE(expected, original);
    for (const Platform& platform : kWindows)
        expectSameFile(run(platform), expected, platform.name);
}

// An output beyond 4 GiB is refused before anything is written: the input, 540 million
// frames of 8-bit mono, is a sparse file of a header.
TEST(SameErrors, OutputsBeyondWhatWavFilesHold) {
    TemporaryFolder folder;
    const std::string in = folder.path("long.wav");
    {
        std::ofstream file(in, std::ios::binary);
        const uint32_t frames = 540000000;
        auto word = [&](uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) file.put(static_cast<char>((value >> (8 * i)) & 0xff));
        };
        file.write("RIFF", 4);
        word(36 + frames, 4);
        file.write("WAVEfmt ", 8);
        word(16, 4), word(1, 2), word(1, 2), word(8000, 4), word(8000, 4), word(1, 2), word(8, 2);
        file.write("data", 4);
        word(frames, 4);
        file.close();
        std::filesystem::resize_file(in, 44 + static_cast<uintmax_t>(frames));
    }
    const std::string out = folder.path("out.wav");
    for (const Platform& platform : kWindows) {
        const CommandResult result =
            kivhost(platform, {"process", platform.library("Kiv_Lumaphase"), in, out});
        EXPECT_EQ(result.exitCode, 1) << platform.name;
        EXPECT_EQ(result.err, "kivhost: " + out +
                                  ": the output would take 4320000088 bytes, more than WAV files "
                                  "can hold (4 GiB)\n")
            << platform.name;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path("")))
        EXPECT_EQ(entry.path().filename(), "long.wav") << "left behind";
}

TEST(SameAnswers, InfoOfEveryPlugin) {
    for (const char* library : kLibraries) {
        const CommandResult expected = kivhost(kLinux, {"info", kLinux.library(library)});
        ASSERT_EQ(expected.exitCode, 0) << expected.err;
        for (const Platform& platform : kWindows) {
            const CommandResult result = kivhost(platform, {"info", platform.library(library)});
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.out, expected.out) << platform.name << " " << library;
        }
    }
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> arguments;  // PLUGIN, IN, OUT and the files below as placeholders
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

const ErrorCase errorCases[] = {
    {"missing input", {"process", "PLUGIN", "MISSING", "OUT"}},
    {"input not a sound file", {"process", "PLUGIN", "TEXT", "OUT"}},
    {"three channels", {"process", "PLUGIN", "SURROUND", "OUT"}},
    {"parameter index too large", {"process", "PLUGIN", "IN", "OUT", "--set", "9=0.5"}},
    {"value not a number", {"process", "PLUGIN", "IN", "OUT", "--set", "0=abc"}},
    {"value beyond float", {"process", "PLUGIN", "IN", "OUT", "--set", "0=1e39"}},
    {"value beyond the range", {"process", "PLUGIN", "IN", "OUT", "--set", "1=2"}},
    {"click beyond 32 bits", {"snapshot", "PLUGIN", "PNG", "--click", "4294967297,1"}},
    {"program too large", {"process", "PLUGIN", "IN", "OUT", "--program", "16"}},
    {"block zero", {"process", "PLUGIN", "IN", "OUT", "--block", "0"}},
    {"option without value", {"process", "PLUGIN", "IN", "OUT", "--block"}},
    {"unknown option", {"process", "PLUGIN", "IN", "OUT", "--loud"}},
    {"unknown sample format", {"process", "PLUGIN", "IN", "OUT", "--format", "pcm12"}},
    {"vorbis in a WAV file", {"process", "PLUGIN", "IN", "OUT", "--format", "vorbis"}},
    {"unknown output type", {"process", "PLUGIN", "IN", "NOEXT"}},
    {"output folder missing", {"process", "PLUGIN", "IN", "/nonexistent/out.wav"}},
    {"process without files", {"process", "PLUGIN"}},
    {"info without plug-in", {"info"}},
    {"validate with a bad seed", {"validate", "PLUGIN", "--seed", "-4"}},
    {"unknown command", {"play", "PLUGIN"}},
};

class SameErrors : public testing::TestWithParam<ErrorCase> {};

// The same one line on stderr, nothing on stdout, and no file left behind.
TEST_P(SameErrors, OneLineOnEveryPlatform) {
    TemporaryFolder folder;
    std::ofstream(folder.path("text.wav")) << "this is not a sound file\n";
    {
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 3;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* file = sf_open(folder.path("surround.wav").c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(file);
        const std::vector<float> samples(300, 0.1f);
        sf_writef_float(file, samples.data(), 100);
        sf_close(file);
    }
    const std::map<std::string, std::string> files = {
        {"IN", clips().path("stereo.wav")},        {"OUT", folder.path("out.wav")},
        {"MISSING", folder.path("missing.wav")},   {"TEXT", folder.path("text.wav")},
        {"SURROUND", folder.path("surround.wav")}, {"NOEXT", folder.path("out")},
        {"PNG", folder.path("editor.png")},
    };
    auto run = [&](const Platform& platform) {
        std::vector<std::string> arguments;
        for (const std::string& word : GetParam().arguments) {
            const auto file = files.find(word);
            arguments.push_back(word == "PLUGIN"      ? platform.library("Kiv_Balvetta")
                                : file != files.end() ? file->second
                                                      : word);
        }
        CommandResult result = kivhost(platform, arguments);
        // A message that names the plug-in names it as that platform's file.
        const std::string library = platform.library("Kiv_Balvetta");
        for (size_t at; (at = result.err.find(library)) != std::string::npos;)
            result.err.replace(at, library.size(), "PLUGIN");
        return result;
    };
    const CommandResult expected = run(kLinux);
    ASSERT_NE(expected.exitCode, 0);
    ASSERT_EQ(std::count(expected.err.begin(), expected.err.end(), '\n'), 1) << expected.err;
    for (const Platform& platform : kWindows) {
        const CommandResult result = run(platform);
        EXPECT_EQ(result.exitCode, expected.exitCode) << platform.name;
        EXPECT_EQ(result.err, expected.err) << platform.name;
        EXPECT_EQ(result.out, "") << platform.name;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path(""))) {
        const std::string name = entry.path().filename();
        EXPECT_TRUE(name == "text.wav" || name == "surround.wav") << "left behind: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SameErrors, testing::ValuesIn(errorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             return testNameOf(info.param.name);
                         });

// The reason after the file name is the system's own; what comes before is the same.
TEST(SameErrors, LibrariesThatCannotBeHosted) {
    const std::string missing = "/nonexistent/plugin.dll";
    for (const Platform& platform : kWindows) {
        const CommandResult notThere = kivhost(platform, {"info", missing});
        EXPECT_EQ(notThere.exitCode, 1);
        EXPECT_EQ(notThere.err.rfind("kivhost: " + missing + ": cannot load the library: ", 0), 0u)
            << notThere.err;
        EXPECT_EQ(std::count(notThere.err.begin(), notThere.err.end(), '\n'), 1) << notThere.err;

        // A library of the system that has no entry point of a plug-in.
        const CommandResult notAPlugin =
            kivhost(platform, {"info", "C:/windows/system32/version.dll"});
        EXPECT_EQ(notAPlugin.exitCode, 1);
        EXPECT_EQ(notAPlugin.err,
                  "kivhost: C:/windows/system32/version.dll: not a VST 2 plug-in: it exports "
                  "neither VSTPluginMain nor main\n");
    }
}

// A library kivhost.exe cannot load for its format is named in the system's message, and
// what it is instead is said.
TEST(SameErrors, LibrariesOfAnotherFormat) {
    TemporaryFolder folder;
    const std::string text = folder.path("text.dll");
    std::ofstream(text) << "not a library\n";
    const struct {
        const Platform& platform;
        std::string library;
        const char* reason;
    } cases[] = {
        {kWindows[1], kWindows[0].library("Kiv_Balvetta"),
         "It is a 32-bit DLL, and this kivhost.exe is 64-bit: the 32-bit kivhost.exe loads it."},
        {kWindows[0], kWindows[1].library("Kiv_Balvetta"),
         "It is a 64-bit DLL, and this kivhost.exe is 32-bit: the 64-bit kivhost.exe loads it."},
        {kWindows[0], text, "It is not a Windows DLL."},
        {kWindows[1], text, "It is not a Windows DLL."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform.name + (" " + c.library));
        const CommandResult result = kivhost(c.platform, {"info", c.library});
        EXPECT_EQ(result.exitCode, 1);
        const std::string start = "kivhost: " + c.library + ": cannot load the library: ";
        EXPECT_EQ(result.err.rfind(start, 0), 0u) << result.err;
        EXPECT_EQ(result.err.find('%'), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.library, start.size()), std::string::npos)
            << "the system's message names the library: " << result.err;
        EXPECT_NE(result.err.find(std::string(" ") + c.reason + "\n"), std::string::npos)
            << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

class WindowsFiles : public testing::TestWithParam<Platform> {};

TEST_P(WindowsFiles, PluginsExportOnlyMainAndNeedOnlyWindowsOwnLibraries) {
    for (const char* library : kLibraries) {
        const PortableExecutable dll = inspect(GetParam().library(library));
        EXPECT_EQ(dll.exports, std::vector<std::string>{"main"}) << library;
        EXPECT_FALSE(dll.imports.empty()) << library;
        for (const std::string& import : dll.imports)
            EXPECT_TRUE(isWindowsOwn(import)) << library << " needs " << import;
        // The library's own DllMain, which hands the module handle to the kit: had the
        // runtime's default DllMain been linked instead, its source would be missing.
        EXPECT_NE(dll.symbols.find(" module_instance.cpp"), std::string::npos) << library;
    }
    const PortableExecutable host = inspect(GetParam().kivhost());
    for (const std::string& import : host.imports)
        EXPECT_TRUE(isWindowsOwn(import)) << "kivhost.exe needs " << import;
}

TEST_P(WindowsFiles, PluginsPassValidateQuick) {
    for (const char* library : kLibraries) {
        const CommandResult result =
            kivhost(GetParam(), {"validate", GetParam().library(library), "--quick"});
        EXPECT_EQ(result.exitCode, 0) << library << "\n" << result.out << result.err;
        EXPECT_NE(result.out.find("\nall checks passed\n"), std::string::npos) << result.out;
    }
}

// kivhost.exe judges the other interfaces' modules as the Linux kivhost does (one plug-in of
// each, to keep the run short: the checks are the same code as on Linux).
TEST_P(WindowsFiles, OtherInterfacesPassValidateQuick) {
    for (const std::string& plugin : {GetParam().folder() + "/vst3/Kiv_Spatiora.vst3",
                                      GetParam().folder() + "/clap/Kiv_Spatiora.clap"}) {
        const CommandResult result = kivhost(GetParam(), {"validate", plugin, "--quick"});
        EXPECT_EQ(result.exitCode, 0) << plugin << "\n" << result.out << result.err;
        EXPECT_NE(result.out.find("\nall checks passed\n"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("damaged states refused without a change"), std::string::npos)
            << result.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, WindowsFiles, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<Platform>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
