// kivhost as a user runs it: the real program on real files.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "tests/support/run_command.h"
#include "tests/support/test_host.h"

namespace {

struct Sound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

void writeSound(const std::string& path, const Sound& sound, int format) {
    SF_INFO info{};
    info.samplerate = sound.rate;
    info.channels = sound.channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(file) << path << ": " << sf_strerror(nullptr);
    sf_writef_float(file, sound.samples.data(), static_cast<sf_count_t>(sound.frames()));
    sf_close(file);
}

Sound readSound(const std::string& path) {
    Sound sound;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return sound;
    }
    sound.rate = info.samplerate;
    sound.channels = info.channels;
    sound.samples.resize(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(file, sound.samples.data(), info.frames);
    sf_close(file);
    return sound;
}

Sound stereoClip(size_t frames, int rate = 48000) {
    StereoBuffer signal = testSignal(frames, 11);
    Sound sound{rate, 2, {}};
    for (size_t i = 0; i < frames; ++i) {
        sound.samples.push_back(signal.left[i]);
        sound.samples.push_back(signal.right[i]);
    }
    return sound;
}

std::string fakePlugin(const std::string& kind) {
    return std::string(FAKE_PLUGIN_DIR) + "/fake_" + kind + ".so";
}

class Kivhost : public testing::Test {
  protected:
    void SetUp() override {
        input = folder.path("in.wav");
        writeSound(input, stereoClip(5000), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    }
    CommandResult kivhost(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), kivhostPath());
        return runCommand(arguments);
    }
    CommandResult process(std::vector<std::string> extra, const std::string& out) {
        std::vector<std::string> arguments = {"process", pluginPath("Kiv_Balvetta"), input, out};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return kivhost(arguments);
    }

    TemporaryFolder folder;
    std::string input;
};

TEST_F(Kivhost, InfoListsWhatTheHostLearns) {
    const CommandResult result = kivhost({"info", pluginPath("Kiv_Balvetta")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* line :
         {"effect: Kiv Balvetta\n", "vendor: Kiv\n", "product: Simple Balvetta\n",
          "vendor version: 1\n", "unique id: KvBt\n", "flags: hasEditor hasVu canReplacing\n",
          "  0: \"My 1 In\" flags active stereo\n", "  1: \"My 2 Out\" flags active stereo\n",
          "parameters: 9\n",
          "  3: name \"stability\" label \"         \" display \"1.000000\" value 0.5\n",
          "programs: 16\n", "  15: \"init\"\n"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "in:\n" << result.out;
}

TEST_F(Kivhost, ProcessWritesTheEffectsOutput) {
    const std::string out = folder.path("mono.wav");
    const CommandResult result = process({"--set", "0=0", "--block", "333"}, out);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Sound in = readSound(input), written = readSound(out);
    ASSERT_EQ(written.rate, 48000);
    ASSERT_EQ(written.channels, 2);
    ASSERT_EQ(written.frames(), in.frames());
    for (size_t i = 0; i < written.frames(); ++i) {
        ASSERT_EQ(written.samples[2 * i], written.samples[2 * i + 1]) << "width 0 is mono";
        ASSERT_NEAR(written.samples[2 * i], 0.5f * (in.samples[2 * i] + in.samples[2 * i + 1]),
                    1e-6f);
    }
}

TEST_F(Kivhost, ProcessAndProcessReplacingAgreeAtAnyBlockSize) {
    const std::string replacing = folder.path("replacing.wav"), adding = folder.path("adding.wav");
    ASSERT_EQ(process({"--set", "0=0.8", "--set", "2=0.3", "--block", "512"}, replacing).exitCode,
              0);
    ASSERT_EQ(
        process({"--set", "0=0.8", "--set", "2=0.3", "--block", "7", "--accumulating"}, adding)
            .exitCode,
        0);
    EXPECT_EQ(readSound(replacing).samples, readSound(adding).samples);
}

// What the block probe plug-in writes for frame i of a file of the given length.
struct ProbeFrame {
    float left, right;
};
ProbeFrame probeOutput(size_t i, size_t frames, size_t block) {
    const size_t start = i / block * block;
    const size_t length = std::min(block, frames - start);
    return {static_cast<float>(i - start) / 4096.0f, static_cast<float>(length) / 65536.0f};
}

TEST_F(Kivhost, ThePluginGetsTheFileInBlocksOfTheGivenSizeFromItsStart) {
    struct Case {
        size_t frames;
        size_t block;
        bool accumulating;
    };
    // Files shorter and longer than what kivhost reads at once, blocks that divide it and
    // blocks that do not, a block longer than the file.
    const Case cases[] = {{20000, 512, false},  {20000, 7, true},    {20000, 3000, false},
                          {9000, 10000, false}, {16384, 4096, true}, {70001, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames in blocks of " << c.block
                                        << (c.accumulating ? ", accumulating" : ""));
        const std::string in = folder.path("probe.wav"), out = folder.path("probed.wav");
        writeSound(in, stereoClip(c.frames), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        std::vector<std::string> arguments = {"process", fakePlugin("block_probe"), in, out,
                                              "--block", std::to_string(c.block)};
        if (c.accumulating) arguments.push_back("--accumulating");
        const CommandResult result = kivhost(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const Sound written = readSound(out);
        ASSERT_EQ(written.frames(), c.frames);
        for (size_t i = 0; i < c.frames; ++i) {
            const ProbeFrame expected = probeOutput(i, c.frames, c.block);
            ASSERT_EQ(written.samples[2 * i], expected.left) << "frame " << i;
            ASSERT_EQ(written.samples[2 * i + 1], expected.right) << "frame " << i;
        }
    }
}

// The Vorbis encoder's output depends on how the samples are handed to it; kivhost hands
// them over block by block, as a file written one block at a time.
TEST_F(Kivhost, VorbisFilesAreTheOnesWrittenBlockByBlock) {
    const size_t frames = 20000, block = 512;
    const std::string in = folder.path("probe.wav"), out = folder.path("probed.oga");
    writeSound(in, stereoClip(frames), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const CommandResult result = kivhost({"process", fakePlugin("block_probe"), in, out, "--format",
                                          "vorbis", "--block", std::to_string(block)});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const std::string reference = folder.path("reference.oga");
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(reference.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(file) << sf_strerror(nullptr);
    for (size_t start = 0; start < frames; start += block) {
        std::vector<float> samples;
        for (size_t i = start; i < std::min(frames, start + block); ++i) {
            const ProbeFrame frame = probeOutput(i, frames, block);
            samples.push_back(frame.left);
            samples.push_back(frame.right);
        }
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / 2));
    }
    sf_close(file);
    const Sound written = readSound(out), expected = readSound(reference);
    ASSERT_EQ(written.frames(), frames);
    EXPECT_EQ(written.samples, expected.samples);
}

TEST_F(Kivhost, ProgramsAndSettingsApplyInOrder) {
    const std::string out = folder.path("out.wav");
    // The program is selected first; settings then change its values.
    ASSERT_EQ(process({"--program", "15", "--set", "6=1"}, out).exitCode, 0);
    const Sound in = readSound(input), written = readSound(out);
    ASSERT_EQ(written.frames(), in.frames());
    for (size_t i = 0; i < written.frames(); i += 97)
        EXPECT_NEAR(written.samples[2 * i], in.samples[2 * i + 1], 1e-6f) << "channels swapped";
}

TEST_F(Kivhost, MonoFilesFeedBothInputsAndFormatsFollowTheOptions) {
    Sound mono{22050, 1, {}};
    for (int i = 0; i < 3000; ++i) mono.samples.push_back(0.5f * std::sin(i * 0.1f));
    const std::string monoIn = folder.path("mono.flac"), out = folder.path("out.aiff");
    writeSound(monoIn, mono, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    const CommandResult result =
        kivhost({"process", pluginPath("Kiv_Balvetta"), monoIn, out, "--format", "pcm24"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    SF_INFO info{};
    SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
    ASSERT_TRUE(file);
    sf_close(file);
    EXPECT_EQ(info.format, SF_FORMAT_AIFF | SF_FORMAT_PCM_24);
    const Sound written = readSound(out);
    const Sound read = readSound(monoIn);
    ASSERT_EQ(written.channels, 2);
    ASSERT_EQ(written.frames(), 3000u);
    for (size_t i = 0; i < 3000; i += 50) {
        EXPECT_NEAR(written.samples[2 * i], read.samples[i], 1e-6f);
        EXPECT_NEAR(written.samples[2 * i + 1], read.samples[i], 1e-6f);
    }
}

TEST_F(Kivhost, HostsOtherVendorsPlugins) {
    const std::string library = "/usr/lib/vst/lsp-plugins/comp-delay-x2-stereo.so";
    ASSERT_TRUE(std::filesystem::exists(library))
        << "scripts/install-packages installs lsp-plugins-vst";
    const CommandResult info = kivhost({"info", library});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("vendor: LSP"), std::string::npos) << info.out;
    const std::string out = folder.path("lsp.wav");
    const CommandResult result = kivhost({"process", library, input, out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readSound(out).frames(), 5000u);
}

TEST_F(Kivhost, ValidatePassesThePackAndReportsACrashingPlugin) {
    const CommandResult passing = kivhost({"validate", pluginPath("Kiv_Balvetta"), "--quick"});
    EXPECT_EQ(passing.exitCode, 0) << passing.out << passing.err;
    EXPECT_NE(passing.out.find("all checks passed"), std::string::npos);

    const CommandResult crashing = kivhost({"validate", fakePlugin("crashing"), "--seed", "3", "--strict"});
    EXPECT_NE(crashing.exitCode, 0);
    EXPECT_NE(crashing.out.find("every request, odd indices and values"), std::string::npos);
    EXPECT_NE(crashing.out.find("FAILED\n  the plug-in crashed (signal 11"), std::string::npos)
        << crashing.out;
    EXPECT_EQ(crashing.out.find("all checks passed"), std::string::npos);
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> arguments;  // IN, OUT and PLUGIN as placeholders
    const char* message;                 // part of the one line on stderr
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<ErrorCase> errorCases() {
    const std::string balvetta = pluginPath("Kiv_Balvetta");
    return {
        {"missing input", {"process", balvetta, "MISSING", "OUT"}, "MISSING: cannot read"},
        {"input not a sound file", {"process", balvetta, "TEXT", "OUT"}, "TEXT: cannot read"},
        {"three channels", {"process", balvetta, "SURROUND", "OUT"}, "has 3 channels"},
        {"missing plug-in",
         {"process", "/nonexistent/plugin.so", "IN", "OUT"},
         "/nonexistent/plugin.so: cannot load the library"},
        {"library without entry point",
         {"info", "/usr/lib/x86_64-linux-gnu/libsndfile.so.1"},
         "neither VSTPluginMain nor main"},
        {"entry point makes no effect",
         {"process", fakePlugin("null_entry"), "IN", "OUT"},
         "returned no effect"},
        {"wrong magic", {"info", fakePlugin("wrong_magic")}, "wrong magic number"},
        {"not two in two out",
         {"process", fakePlugin("mono_effect"), "IN", "OUT"},
         "has 1 inputs and 1 outputs"},
        {"parameter index too large",
         {"process", balvetta, "IN", "OUT", "--set", "9=0.5"},
         "--set 9=...: the plug-in has parameters 0 to 8"},
        {"parameter index negative",
         {"process", balvetta, "IN", "OUT", "--set", "-1=0.5"},
         "parameters 0 to 8"},
        {"value not a number",
         {"process", balvetta, "IN", "OUT", "--set", "0=abc"},
         "--set 0=abc: expected INDEX=VALUE"},
        {"value NaN", {"process", balvetta, "IN", "OUT", "--set", "0=nan"}, "--set 0=nan"},
        {"value infinite", {"process", balvetta, "IN", "OUT", "--set", "0=inf"}, "--set 0=inf"},
        {"value beyond float",
         {"process", balvetta, "IN", "OUT", "--set", "0=1e39"},
         "--set 0=1e39"},
        {"program too large",
         {"process", balvetta, "IN", "OUT", "--program", "16"},
         "--program 16: the plug-in has programs 0 to 15"},
        {"program negative", {"process", balvetta, "IN", "OUT", "--program", "-2"}, "--program -2"},
        {"block zero", {"process", balvetta, "IN", "OUT", "--block", "0"}, "--block 0"},
        {"block absurd",
         {"process", balvetta, "IN", "OUT", "--block", "99999999999"},
         "--block 99999999999"},
        {"option without value",
         {"process", balvetta, "IN", "OUT", "--block"},
         "--block: a value must follow"},
        {"unknown option", {"process", balvetta, "IN", "OUT", "--loud"}, "--loud: unknown option"},
        {"unknown output type", {"process", balvetta, "IN", "NOEXT"}, "no sound file format"},
        {"format the type cannot hold",
         {"process", balvetta, "IN", "FLACOUT"},
         "cannot hold float samples"},
        {"output folder missing",
         {"process", balvetta, "IN", "/nonexistent/out.wav"},
         "/nonexistent/out.wav: cannot write"},
        {"unknown command", {"play", balvetta}, "unknown command: play"},
    };
}

class KivhostErrors : public Kivhost, public testing::WithParamInterface<ErrorCase> {};

TEST_P(KivhostErrors, ReportOneLineAndWriteNoOutput) {
    std::ofstream(folder.path("text.wav")) << "this is not a sound file\n";
    Sound surround{44100, 3, std::vector<float>(300, 0.1f)};
    writeSound(folder.path("surround.wav"), surround, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const std::map<std::string, std::string> placeholders = {
        {"IN", input},
        {"OUT", folder.path("out.wav")},
        {"MISSING", folder.path("missing.wav")},
        {"TEXT", folder.path("text.wav")},
        {"SURROUND", folder.path("surround.wav")},
        {"NOEXT", folder.path("out")},
        {"FLACOUT", folder.path("out.flac")},
    };
    std::vector<std::string> arguments = {kivhostPath()};
    std::string message = GetParam().message;
    for (const std::string& argument : GetParam().arguments) {
        auto found = placeholders.find(argument);
        arguments.push_back(found == placeholders.end() ? argument : found->second);
    }
    for (const auto& [word, path] : placeholders) {
        const auto at = message.find(word);
        if (at == 0) message.replace(at, word.size(), path);
    }
    const CommandResult result = runCommand(arguments);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.err.rfind("kivhost: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path(""))) {
        const std::string name = entry.path().filename();
        EXPECT_TRUE(name == "in.wav" || name == "text.wav" || name == "surround.wav")
            << "left behind: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KivhostErrors, testing::ValuesIn(errorCases()),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             return testNameOf(info.param.name);
                         });

}  // namespace
