// kivhost as a user runs it: the real program on real files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/sound_files.h"
#include "tests/support/test_host.h"

// Runs the real kivhost program as a child process and judges it by what a user sees: the exit
// code, the texts on stdout and stderr, the sound files written and the names left in the folder.
// The Kivhost fixture gives each test a folder with a stereo input and runs commands to their end;
// a test that must interrupt a run starts it through Background instead. Expected samples come
// from small models of the fixture plug-ins, probeOutput and shapedOutput, and are compared frame
// by frame. Where behaviour is laid out in a table, each row goes through the same steps, so a
// further case is a further row.
extern char** environ;

namespace {

// The kind is pasted into the file name: "block_probe" gives fake_block_probe.so. A misspelt kind
// is not noticed here; it shows up as kivhost failing to load the library.
std::string fakePlugin(const std::string& kind) {
    return std::string(FAKE_PLUGIN_DIR) + "/fake_" + kind + ".so";
}

// The fixture effect of the shape "INPUTSxOUTPUTS" (tests/host/fixtures/shaped_plugins.cpp).
std::string shapedPlugin(const std::string& shape) {
    return std::string(FAKE_PLUGIN_DIR) + "/shaped_" + shape + ".so";
}

std::string misbehavingPlugin() {
    return std::string(FAKE_PLUGIN_DIR) + "/misbehaving.so";
}

// The names in a folder.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    // The iterator leaves out "." and ".." but not other names that begin with a dot, so a pending
    // ".kivhost-" file left behind is seen. A set makes the comparison independent of the order
    // the file system lists.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class Kivhost : public testing::Test {
  protected:
    void SetUp() override {
        input = folder.path("in.wav");
        // Float samples reach kivhost without rounding, so tests can compare the output with the
        // input as read back. The 5000 frames are relied on as a literal number by later tests.
        writeSound(input, stereoClip(5000), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    }
    CommandResult kivhost(std::vector<std::string> arguments) {
        // The list is taken by value because the program's path is put in front of it; callers
        // pass the words after "kivhost" only.
        arguments.insert(arguments.begin(), kivhostPath());
        return runCommand(arguments);
    }
    // Always runs Kiv_Balvetta on the fixture's input; tests of another plug-in or input call
    // kivhost() with the whole command. The extra options go after the two file names.
    CommandResult process(std::vector<std::string> extra, const std::string& out) {
        std::vector<std::string> arguments = {"process", pluginPath("Kiv_Balvetta"), input, out};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return kivhost(arguments);
    }

    TemporaryFolder folder;
    std::string input;
};

// Only these pieces of the output are pinned, so further lines may be added freely. Each piece
// ends in its newline, which makes it match to the end of the line: "programs: 16\n" is not found
// in "programs: 160".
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
    // 333 does not divide the 5000 frames: 15 blocks make 4995 and a last one of 5 frames follows,
    // so the frame count below also checks that a short last block is written.
    const CommandResult result = process({"--set", "0=0", "--block", "333"}, out);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Sound in = readSound(input), written = readSound(out);
    ASSERT_EQ(written.rate, 48000);
    ASSERT_EQ(written.channels, 2);
    ASSERT_EQ(written.frames(), in.frames());
    for (size_t i = 0; i < written.frames(); ++i) {
        ASSERT_EQ(written.samples[2 * i], written.samples[2 * i + 1]) << "width 0 is mono";
        // With parameter 0 at 0 both channels carry the mean of the two inputs; the tolerance
        // leaves room for single-precision rounding in the plug-in.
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
    // The samples must be equal to the last bit, not just close. That holds only if the plug-in's
    // state runs on across block borders (5000 frames are 9 blocks of 512 and one of 392, or 714
    // blocks of 7 and one of 2), and if the buffer the accumulating call adds into is cleared
    // before each block.
    EXPECT_EQ(readSound(replacing).samples, readSound(adding).samples);
}

// What the block probe plug-in writes for frame i of a file of the given length.
struct ProbeFrame {
    // left tells how far into its block a frame lies, right how long that block was, so one frame
    // shows both where kivhost cut the file and what length it passed on.
    float left, right;
};
// For i = 19999 of 20000 frames in blocks of 512, the block starts at 39 * 512 = 19968 and holds
// the remaining 32 frames, giving 31 / 4096 and 32 / 65536. Both divisors are powers of two, so
// the quotients are exact in a float and callers may compare with ==. Positions from 4097 on give
// values above 1, which only a float file holds unchanged.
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
    // 20000 frames in blocks of 7 leave one frame over; 9000 frames with a block of 10000 come as
    // a single block of 9000; with a block of 1 every left sample is 0 and every right one is 1 /
    // 65536.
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
        // The count is asserted before the loop, which indexes the written samples up to c.frames.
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
    // Cuts the same sound into the same pieces as kivhost should: 39 calls of 512 frames and one
    // of 32. A single call with all 20000 frames could encode differently and would be no
    // reference.
    for (size_t start = 0; start < frames; start += block) {
        std::vector<float> samples;
        for (size_t i = start; i < std::min(frames, start + block); ++i) {
            const ProbeFrame frame = probeOutput(i, frames, block);
            samples.push_back(frame.left);
            samples.push_back(frame.right);
        }
        // sf_writef_float counts frames, not samples, hence the division by the two channels.
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / 2));
    }
    // Closing the file makes the encoder write out what it still holds, so it must come before the
    // reference is read.
    sf_close(file);
    const Sound written = readSound(out), expected = readSound(reference);
    ASSERT_EQ(written.frames(), frames);
    // Decoded samples are compared rather than the files' bytes, since an Ogg stream carries a
    // serial number that may differ between two files of the same sound.
    EXPECT_EQ(written.samples, expected.samples);
}

TEST_F(Kivhost, ProgramsAndSettingsApplyInOrder) {
    const std::string out = folder.path("out.wav");
    // The program is selected first; settings then change its values.
    ASSERT_EQ(process({"--program", "15", "--set", "6=1"}, out).exitCode, 0);
    const Sound in = readSound(input), written = readSound(out);
    ASSERT_EQ(written.frames(), in.frames());
    // The left output must be the right input, which is what setting 6=1 does on top of program
    // 15. Were the program selected after the setting, its own value of parameter 6 would win and
    // the channels would stay in place. A step of 97 samples the file at 52 places spread over its
    // blocks.
    for (size_t i = 0; i < written.frames(); i += 97)
        EXPECT_NEAR(written.samples[2 * i], in.samples[2 * i + 1], 1e-6f) << "channels swapped";
}

TEST_F(Kivhost, MonoFilesFeedBothInputsAndFormatsFollowTheOptions) {
    Sound mono{22050, 1, {}};
    for (int i = 0; i < 3000; ++i) mono.samples.push_back(0.5f * std::sin(i * 0.1f));
    const std::string monoIn = folder.path("mono.flac"), out = folder.path("out.aiff");
    // 16-bit rounding moves a sample by up to about 1.5e-5, more than the tolerance of 1e-6 below,
    // so the output is compared with the FLAC file as read back and not with mono.samples.
    writeSound(monoIn, mono, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    const CommandResult result =
        kivhost({"process", pluginPath("Kiv_Balvetta"), monoIn, out, "--format", "pcm24"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    SF_INFO info{};
    SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
    ASSERT_TRUE(file);
    sf_close(file);
    // The container comes from the output's .aiff extension and the sample type from --format;
    // reading the header back checks the two together.
    EXPECT_EQ(info.format, SF_FORMAT_AIFF | SF_FORMAT_PCM_24);
    const Sound written = readSound(out);
    const Sound read = readSound(monoIn);
    ASSERT_EQ(written.channels, 2);
    ASSERT_EQ(written.frames(), 3000u);
    for (size_t i = 0; i < 3000; i += 50) {
        // At its default settings the plug-in passes sound through, so each output channel must
        // repeat the one input channel. A 24-bit step is about 1.2e-7, well within the tolerance.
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
    // Only the length is checked, as nothing here models what this plug-in does to the sound; 5000
    // is the length of the fixture's input.
    EXPECT_EQ(readSound(out).frames(), 5000u);
}

TEST_F(Kivhost, ValidatePassesThePackAndReportsACrashingPlugin) {
    const CommandResult passing = kivhost({"validate", pluginPath("Kiv_Balvetta"), "--quick"});
    EXPECT_EQ(passing.exitCode, 0) << passing.out << passing.err;
    EXPECT_NE(passing.out.find("all checks passed"), std::string::npos);

    // kivhost has to outlive the crash it provokes: a non-zero exit code alone would also come
    // from kivhost dying with the plug-in, so the name of the check and the line after FAILED are
    // looked for in its output too.
    const CommandResult crashing =
        kivhost({"validate", fakePlugin("crashing"), "--seed", "3", "--strict"});
    EXPECT_NE(crashing.exitCode, 0);
    EXPECT_NE(crashing.out.find("every request, odd indices and values"), std::string::npos);
    EXPECT_NE(crashing.out.find("FAILED\n  the plug-in crashed (signal 11"), std::string::npos)
        << crashing.out;
    // The closing line of a good run must not follow a failed check.
    EXPECT_EQ(crashing.out.find("all checks passed"), std::string::npos);
}

// One command line that kivhost must refuse. The name becomes part of the test's name through
// testNameOf, so two rows need names that stay different there.
struct ErrorCase {
    const char* name;
    std::vector<std::string> arguments;  // IN, OUT and PLUGIN as placeholders
    const char* message;                 // part of the one line on stderr
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures;
// without it the row would appear as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

// Upper-case words such as IN are swapped for paths in the test below, and only where they are the
// whole argument. Several numbers sit just past a limit: 4294967297 is 2^32 + 1 and would turn
// into 1 if cut to 32 bits, 32768 is one above the largest signed 16-bit value, and 1e39 exceeds
// the largest float (about 3.4e38) while 1e30 is a valid float refused for its parameter's range.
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
        {"instrument without inputs",
         {"process", shapedPlugin("0x1"), "IN", "OUT"},
         "has no audio inputs (an instrument?)"},
        {"side-chain for a plug-in without side-chain inputs",
         {"process", balvetta, "IN", "OUT", "--sidechain", "IN"},
         "Kiv_Balvetta.so has no side-chain inputs"},
        {"side-chain file missing",
         {"process", shapedPlugin("3x2"), "IN", "OUT", "--sidechain", "MISSING"},
         "MISSING: cannot read"},
        {"side-chain at another rate",
         {"process", shapedPlugin("3x2"), "IN", "OUT", "--sidechain", "SLOW"},
         "SLOW: its rate (22050 Hz) is not the rate of"},
        {"three channels into two inputs",
         {"process", shapedPlugin("2x6"), "SURROUND", "OUT"},
         "has 3 channels; only mono and stereo files"},
        {"value above the range",
         {"process", balvetta, "IN", "OUT", "--set", "1=2"},
         "--set 1=2: parameter 1 takes values of 0 to 1 (--force-value sends it all the same)"},
        {"value far above the range",
         {"process", pluginPath("Kiv_Lumaphase"), "IN", "OUT", "--set", "0=1e30"},
         "--set 0=1e30: parameter 0 takes values of 0 to 1"},
        {"value below the range",
         {"process", balvetta, "IN", "OUT", "--set", "2=-0.001"},
         "--set 2=-0.001: parameter 2 takes values of 0 to 1"},
        {"enhancer mode above its range",
         {"process", pluginPath("Kiv_Spatiora"), "IN", "OUT", "--set", "5=2.5"},
         "--set 5=2.5: parameter 5 takes values of 0 to 2"},
        {"enhancer width beyond 1",
         {"process", pluginPath("Kiv_Spatiora"), "IN", "OUT", "--set", "0=2"},
         "--set 0=2: parameter 0 takes values of 0 to 1"},
        {"another plug-in's parameter 5 beyond 1",
         {"process", shapedPlugin("2x2"), "IN", "OUT", "--set", "0=2"},
         "--set 0=2: parameter 0 takes values of 0 to 1"},
        {"snapshot value beyond the range",
         {"snapshot", balvetta, "PNG", "--set", "3=1.5"},
         "--set 3=1.5: parameter 3 takes values of 0 to 1"},
        {"click beyond 32 bits",
         {"snapshot", balvetta, "PNG", "--click", "4294967297,1"},
         "--click 4294967297,1: expected X,Y in the editor's pixels"},
        {"click beyond the editor's coordinates",
         {"snapshot", balvetta, "PNG", "--click", "5,32768"},
         "--click 5,32768: expected X,Y"},
        {"click negative", {"snapshot", balvetta, "PNG", "--click", "-1,5"}, "--click -1,5"},
        {"click signed", {"snapshot", balvetta, "PNG", "--click", "1,+5"}, "--click 1,+5"},
        {"click with blanks", {"snapshot", balvetta, "PNG", "--click", "1, 5"}, "--click 1, 5"},
        {"click with three numbers",
         {"snapshot", balvetta, "PNG", "--click", "1,5,6"},
         "--click 1,5,6"},
        {"output that is a folder",
         {"process", balvetta, "IN", "FOLDER"},
         "FOLDER: cannot write: it is a folder"},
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

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring a
// second testing::Test base beside the one Kivhost already has.
class KivhostErrors : public Kivhost, public testing::WithParamInterface<ErrorCase> {};

TEST_P(KivhostErrors, ReportOneLineAndWriteNoOutput) {
    // Every case gets all the files, whether it names them or not, so the list of names allowed at
    // the end is the same for all.
    std::ofstream(folder.path("text.wav")) << "this is not a sound file\n";
    Sound surround{44100, 3, std::vector<float>(300, 0.1f)};
    writeSound(folder.path("surround.wav"), surround, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // 22050 Hz differs from the fixture input's 48000 Hz, which is what the side-chain rate case
    // needs.
    writeSound(folder.path("slow.wav"), stereoClip(300, 22050), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    std::filesystem::create_directory(folder.path("folder.wav"));
    const std::map<std::string, std::string> placeholders = {
        {"IN", input},
        {"OUT", folder.path("out.wav")},
        {"MISSING", folder.path("missing.wav")},
        {"TEXT", folder.path("text.wav")},
        {"SURROUND", folder.path("surround.wav")},
        {"NOEXT", folder.path("out")},
        {"FLACOUT", folder.path("out.flac")},
        {"SLOW", folder.path("slow.wav")},
        {"FOLDER", folder.path("folder.wav")},
        {"PNG", folder.path("editor.png")},
    };
    std::vector<std::string> arguments = {kivhostPath()};
    std::string message = GetParam().message;
    for (const std::string& argument : GetParam().arguments) {
        // An argument is replaced only when it equals a placeholder: "IN" becomes the input's
        // path, while "--set" and "0=nan" are not in the map and pass through as they are.
        auto found = placeholders.find(argument);
        arguments.push_back(found == placeholders.end() ? argument : found->second);
    }
    for (const auto& [word, path] : placeholders) {
        // Only a placeholder at the very start of a message is replaced: "MISSING: cannot read"
        // turns into the full path followed by ": cannot read". Where the word does not occur,
        // find gives npos, which is not 0, and the message stays.
        const auto at = message.find(word);
        if (at == 0) message.replace(at, word.size(), path);
    }
    const CommandResult result = runCommand(arguments);
    EXPECT_NE(result.exitCode, 0);
    // rfind with start position 0 can match nowhere but at the beginning, so this is a test for a
    // prefix.
    EXPECT_EQ(result.err.rfind("kivhost: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // A refused command may leave neither an output nor a pending file, so any name beyond the
    // prepared ones fails the case. The folder named folder.wav must still be there as a legal
    // name, since one case gives it as the output.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path(""))) {
        const std::string name = entry.path().filename();
        EXPECT_TRUE(name == "in.wav" || name == "text.wav" || name == "surround.wav" ||
                    name == "slow.wav" || name == "folder.wav")
            << "left behind: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KivhostErrors, testing::ValuesIn(errorCases()),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, while the rows are named with blanks and
                             // punctuation.
                             return testNameOf(info.param.name);
                         });

// A WAV header of 8-bit mono at 8 kHz announcing the frames, and a file as long as it says
// with no bytes written after the header: sparse, it takes no room on the disk.
void writeSparseWav(const std::string& path, uint32_t frames) {
    std::ofstream file(path, std::ios::binary);
    // Writes the lowest bytes bytes of value, lowest first, as WAV files store numbers: word(8000,
    // 4) gives 40 1f 00 00 in hexadecimal.
    auto word = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    file.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: of the 44 bytes of header 36 remain, and the
    // data adds one byte per frame.
    word(36 + frames, 4);
    file.write("WAVEfmt ", 8);
    word(16, 4), word(1, 2), word(1, 2), word(8000, 4), word(8000, 4), word(1, 2), word(8, 2);
    file.write("data", 4);
    word(frames, 4);
    // The header must leave the stream's buffer before the file is given its full length by path.
    file.close();
    // truncate lengthens the file here, and the added part reads as zeros. The sum is formed in
    // off_t. An ASSERT returns from the function it stands in, so a function that uses one must
    // return void.
    ASSERT_EQ(truncate(path.c_str(), 44 + static_cast<off_t>(frames)), 0);
}

TEST_F(Kivhost, OutputsBeyondWhatTheirContainerCanSayAreRefusedBeforeWriting) {
    struct Case {
        const char* name;
        uint32_t frames;
        const char* output;
        const char* format;
        const char* refusal;  // null: writing begins
    };
    // 8 bytes per output frame of float (stereo), a header of 88 bytes: 536870900 frames
    // are the most that fit in 4 GiB - 1.
    const Case cases[] = {
        {"float WAV of 540 million frames", 540000000, "out.wav", "float",
         ": the output would take 4320000088 bytes, more than WAV files can hold (4 GiB); an "
         ".rf64 or .w64 file holds it"},
        {"one frame beyond the largest float WAV", 536870901, "out.wav", "float",
         ": the output would take 4294967296 bytes"},
        {"double WAV of 270 million frames", 270000000, "out.wav", "double",
         ": the output would take 4320000088 bytes"},
        {"AIFF of 540 million frames", 540000000, "out.aiff", "float",
         ": the output would take more than 4320000000 bytes, more than AIFF files can hold "
         "(4 GiB)"},
        {"the largest float WAV", 536870900, "out.wav", "float", nullptr},
        {"pcm16 WAV of 540 million frames", 540000000, "out.wav", "pcm16", nullptr},
        {"RF64 of 540 million frames", 540000000, "out.rf64", "float", nullptr},
        {"Wave64 of 540 million frames", 540000000, "out.w64", "float", nullptr},
    };
    // The mono input becomes stereo output, so 540000000 frames of float take 540000000 * 8 + 88 =
    // 4320000088 bytes. One frame above the limit, 536870901 * 8 + 88 is exactly 2^32, one more
    // than a 32-bit size can say. Doubles reach the same total with half the frames, pcm16 needs
    // only about 2.16 GB, and RF64 and Wave64 store 64-bit sizes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that the list of names at the end shows this run's leavings
        // and no other's.
        TemporaryFolder here;
        const std::string in = here.path("long.wav"), out = here.path(c.output);
        writeSparseWav(in, c.frames);
        std::vector<std::string> words = {
            kivhostPath(), "process", pluginPath("Kiv_Lumaphase"), in, out, "--format", c.format};
        // A job that is not refused begins to write, and stops at a limit of 1 MiB on the
        // size of files: the failure is reported and nothing is left.
        if (!c.refusal) words.insert(words.begin(), {"/usr/bin/prlimit", "--fsize=1048576"});
        const CommandResult result = runCommand(words);
        // Passing the file size limit raises SIGXFSZ, which by default ends a process. Exit code 1
        // and the message below show that kivhost lives on to report the failed write in its own
        // words.
        EXPECT_EQ(result.exitCode, 1);
        const std::string expected =
            c.refusal ? out + c.refusal
                      : out +
                            ": cannot write: the file would be larger than the file system or "
                            "the file size limit allows";
        // Compared as a prefix, so a row may give only the beginning of the refusal, as the second
        // and third do.
        EXPECT_EQ(result.err.rfind("kivhost: " + expected, 0), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // Neither the output nor a pending file may remain, whether the job was refused at once or
        // failed while writing.
        EXPECT_EQ(namesIn(here.path("")), std::set<std::string>{"long.wav"});
    }
}

TEST_F(Kivhost, IntegerSamplesBeyondFullScaleAreClippedToIt) {
    const float nan = std::nanf("");
    const std::vector<float> values = {1.066f, -1.066f, 2.5f,  -2.5f,  1e30f, -1e30f, 1.0f,
                                       -1.0f,  0.5f,    -0.3f, 0.999f, 1e-5f, nan,    0.7071f};
    Sound loud{48000, 1, values};
    const std::string in = folder.path("loud.wav");
    writeSound(in, loud, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    struct Case {
        const char* format;
        int shift;  // libsndfile reads integers as 32-bit codes
        // For 16 and 24 bits the lowest code is the negative of the highest, so -1.0 gives -32767
        // and not -32768; for pcm32 it is INT32_MIN.
        int32_t top, bottom;
        float scale;
    };
    // pcm32's top is the code of the largest float below 1: 1.0 times 2^31 - 1 is 2^31 in
    // single precision.
    const Case cases[] = {{"pcm16", 16, 32767, -32767, 32767.0f},
                          {"pcm24", 8, 8388607, -8388607, 8388607.0f},
                          {"pcm32", 0, 2147483520, INT32_MIN, 2147483647.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string out = folder.path(std::string(c.format) + ".wav");
        const CommandResult result =
            kivhost({"process", pluginPath("Kiv_Lumaphase"), in, out, "--format", c.format});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        SF_INFO info{};
        SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
        ASSERT_TRUE(file);
        // The samples are interleaved, so the buffer needs frames times channels codes: the 14
        // mono values come back as 28.
        std::vector<int32_t> codes(static_cast<size_t>(info.frames) * info.channels);
        sf_readf_int(file, codes.data(), info.frames);
        sf_close(file);
        ASSERT_EQ(codes.size(), 2 * values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            const float v = values[i];
            // NaN is tested first because every comparison with it is false, and it would
            // otherwise reach lrintf. Between the limits the code is rounded to nearest, ties to
            // even: 0.5 in pcm16 is 16383.5 and gives 16384, and 1e-5 gives 0.
            const int32_t expected = std::isnan(v) ? 0
                                     : v >= 1.0f   ? c.top
                                     : v <= -1.0f  ? c.bottom
                                                   : static_cast<int32_t>(std::lrintf(v * c.scale));
            // A 16-bit code arrives in the upper half of the 32-bit integer, so 32767 is read as
            // 32767 * 65536 and the shift by 16 brings it back; 24-bit codes are shifted by 8.
            EXPECT_EQ(codes[2 * i] >> c.shift, expected) << "sample " << v;
            EXPECT_EQ(codes[2 * i + 1], codes[2 * i]);
        }
    }
    // Float files hold such samples as they are.
    const std::string out = folder.path("float.wav");
    // Without --format a .wav output holds float samples, so nothing is clipped.
    ASSERT_EQ(kivhost({"process", pluginPath("Kiv_Lumaphase"), in, out}).exitCode, 0);
    const Sound written = readSound(out);
    ASSERT_EQ(written.frames(), values.size());
    EXPECT_EQ(written.samples[0], 1.066f);
    // Two samples per frame: index 6 is the left channel of frame 3, whose value is -2.5.
    EXPECT_EQ(written.samples[6], -2.5f);
}

// kivhost in the background, its output and errors in files.
class Background {
  public:
    // The words are taken by value because argv points into their characters, which must stay in
    // place until posix_spawn returns. argv[0] has to be a path: posix_spawn does not search PATH.
    explicit Background(std::vector<std::string> words) {
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(&word[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // With /dev/null as its input the run cannot wait for, or take, anything typed at the
        // terminal the tests run in.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, capture.path("out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, capture.path("err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawn returns 0 on success and an error number otherwise. pid is only meaningful
        // when started is true, so callers assert that first.
        started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A test that leaves early through an ASSERT must not leave a hung run behind. SIGKILL cannot
    // be caught, so the waitpid after it returns. Once wait() has collected the process nothing is
    // sent, as the system may have given its pid to another. The capture folder is destroyed after
    // this body, when the run no longer writes to it.
    ~Background() {
        if (started && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // Call this only after started is seen to be true and before wait() has returned an exit code:
    // with pid still 0, kill would reach the whole process group of the tests.
    void signal(int number) { kill(pid, number); }
    // Its exit code (128 + the signal that ended it), or -1 if it is still running after a
    // minute.
    int wait() {
        // 6000 steps of 10 ms make the minute. WNOHANG lets waitpid return 0 while the process
        // runs, so a hung run fails the test instead of blocking it.
        for (int step = 0; step < 6000; ++step) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                // A run killed by SIGSEGV (11) and one that exits with code 139 give the same
                // number, so a test that expects 128 + SIGSEGV accepts either way of ending.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    // Complete only once wait() has seen the run end; before that it holds whatever has been
    // written so far.
    std::string err() const { return readBytes(capture.path("err")); }
    bool started = false;

  private:
    TemporaryFolder capture;
    pid_t pid = 0;
    bool ended = false;
};

// The pending file of a run in the folder once its first frames are written; "" if none
// came within a minute.
std::string pendingFileOnceWritten(const std::string& folder) {
    for (int step = 0; step < 6000; ++step) {
        for (const std::string& name : namesIn(folder)) {
            // A name may vanish between the listing and this stat, or the file may still be short;
            // either way the search goes on. That the file exists is not enough, it must have
            // grown beyond 44 bytes.
            struct stat status;
            if (name.rfind(".kivhost-", 0) == 0 &&
                stat((folder + "/" + name).c_str(), &status) == 0 && status.st_size > 44)
                return name;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}

TEST_F(Kivhost, ARunEndedEarlyLeavesNoFileAndTouchesNoneItDidNotMake) {
    struct Case {
        const char* name;
        int signal;         // sent while the plug-in hangs; 0 where the plug-in ends the run
        const char* fault;  // of the misbehaving plug-in
        // A plug-in that calls exit(0) must not make an unfinished job look like a success, so
        // that row expects 1. The other rows expect 128 plus the signal, as a shell reports it.
        int exitCode;
        const char* reason;
    };
    const Case cases[] = {
        {"Ctrl-C", SIGINT, "0.2", 128 + SIGINT, "interrupted (SIGINT)"},
        {"SIGTERM", SIGTERM, "0.2", 128 + SIGTERM, "terminated (SIGTERM)"},
        {"SIGHUP", SIGHUP, "0.2", 128 + SIGHUP, "the terminal hung up (SIGHUP)"},
        {"SIGPIPE", SIGPIPE, "0.2", 128 + SIGPIPE, "the pipe it wrote to was closed (SIGPIPE)"},
        {"SIGQUIT", SIGQUIT, "0.2", 128 + SIGQUIT, "quit (SIGQUIT)"},
        {"the plug-in crashes", 0, "0.1", 128 + SIGSEGV,
         "the plug-in crashed (SIGSEGV, segmentation fault)"},
        {"the plug-in aborts", 0, "0.4", 128 + SIGABRT, "the plug-in crashed (SIGABRT, aborted)"},
        {"the plug-in calls exit(0)", 0, "0.3", 1, "the plug-in ended the process"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder here;
        const std::string in = here.path("in.wav"), out = here.path("out.wav");
        // 40000 frames put the fault at frame 20000 in the middle of the file, with sound still to
        // come after it.
        writeSound(in, stereoClip(40000), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        // The user's files: an older output, and one named as kivhost once named its own.
        std::ofstream(out) << "older output";
        std::ofstream(here.path("out.wav.partial")) << "the user's";
        // The fault comes at frame 20000, after the first frames have been written.
        std::vector<std::string> words = {
            kivhostPath(), "process", misbehavingPlugin(),         in,
            out,           "--set",   std::string("0=") + c.fault, "--set",
            "1=0.002"};
        Background run(words);
        ASSERT_TRUE(run.started);
        // Here the plug-in hangs, and the signal is held back until the pending file has samples
        // in it. Sent sooner it could arrive before kivhost has begun to write, and there would be
        // nothing to clean up.
        if (c.signal) {
            ASSERT_NE(pendingFileOnceWritten(here.path("")), "");
            run.signal(c.signal);
        }
        EXPECT_EQ(run.wait(), c.exitCode);
        // The whole of stderr is compared, so a second line or a different reason fails as well.
        EXPECT_EQ(run.err(), "kivhost: " + out + ": not written: " + c.reason + "\n");
        EXPECT_EQ(namesIn(here.path("")),
                  (std::set<std::string>{"in.wav", "out.wav", "out.wav.partial"}));
        // The older output keeps its content, which shows that the new sound is built under
        // another name and takes this one only when complete.
        EXPECT_EQ(readBytes(out), "older output");
        EXPECT_EQ(readBytes(here.path("out.wav.partial")), "the user's");
    }
}

TEST_F(Kivhost, OutputsOfAnyNameLengthAndInPlace) {
    const std::string expected = folder.path("expected.wav");
    // Made first, from the original input; the in-place run at the end destroys that input, so it
    // has to stay the last run of this test.
    ASSERT_EQ(process({"--set", "0=0.8"}, expected).exitCode, 0);
    // A name of 250 characters, five short of what the file system takes.
    const std::string longName = folder.path(std::string(246, 'n') + ".wav");
    // A pending name formed by adding a suffix to the output's name would fail here: ".partial"
    // would make 258 characters where the file system takes 255.
    CommandResult result = process({"--set", "0=0.8"}, longName);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readSound(longName).samples, readSound(expected).samples);
    // A folder named as kivhost once named its pending files is no hindrance.
    std::filesystem::create_directory(folder.path("out.wav.partial"));
    result = process({"--set", "0=0.8"}, folder.path("out.wav"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The input replaced by its output.
    result = process({"--set", "0=0.8"}, input);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Reading the input and writing over it must give the same samples as writing elsewhere, so
    // the input has to be read in full before it is replaced.
    EXPECT_EQ(readSound(input).samples, readSound(expected).samples);
    EXPECT_EQ(
        namesIn(folder.path("")),
        (std::set<std::string>{"in.wav", "expected.wav", longName.substr(longName.rfind('/') + 1),
                               "out.wav", "out.wav.partial"}));
}

TEST_F(Kivhost, AFullDiskIsNamedAndTheOlderOutputKept) {
    // A file system of 1 MiB of its own, mounted in a mount namespace of the command's.
    const std::string small = folder.path("small");
    std::filesystem::create_directory(small);
    // A trial mount to learn whether mounting is allowed at all. It disappears with its namespace
    // when the shell ends, so the real run below mounts anew.
    if (runCommand(
            {"/usr/bin/unshare", "-m", "/bin/sh", "-c", "mount -t tmpfs -o size=1m tmpfs " + small})
            .exitCode != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here (tests run as root in CI)";
    const std::string in = folder.path("long.wav");
    writeSound(in, stereoClip(300000), SF_FORMAT_WAV | SF_FORMAT_FLOAT);  // 2.4 MB of output
    const std::string out = small + "/out.wav";
    // The mount is visible only inside this shell's namespace, so listing the folder and printing
    // the older output happen in the same script. Paths come in as arguments, "sh" filling $0 and
    // the folder $1, so they need no quoting within the script. The exit code is saved at once
    // because ls and cat would overwrite it.
    const CommandResult result = runCommand(
        {"/usr/bin/unshare", "-m", "/bin/sh", "-c",
         "mount -t tmpfs -o size=1m tmpfs \"$1\" && printf older > \"$1/out.wav\" && "
         "\"$2\" process \"$3\" \"$4\" \"$1/out.wav\"; code=$?; ls -A \"$1\"; cat \"$1/out.wav\"; "
         "exit $code",
         "sh", small, kivhostPath(), pluginPath("Kiv_Balvetta"), in});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "kivhost: " + out + ": cannot write: no space left on the device\n");
    // ls -A also shows names that begin with a dot, so a pending file left on the full disk would
    // appear before "older", the text printf put into the file without a newline.
    EXPECT_EQ(result.out, "out.wav\nolder");
}

TEST_F(Kivhost, OggAndOgaNamesChooseTheOggContainer) {
    // The upper-case name checks that the extension is recognised whatever its case.
    for (const char* name : {"out.ogg", "out.oga", "OUT.OGG"}) {
        SCOPED_TRACE(name);
        const std::string out = folder.path(name);
        const CommandResult result = process({"--format", "vorbis"}, out);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        SF_INFO info{};
        SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
        ASSERT_TRUE(file) << sf_strerror(nullptr);
        sf_close(file);
        EXPECT_EQ(info.format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
        // Vorbis codes sound in blocks of its own sizes, yet the stream must end at exactly the
        // input's 5000 frames.
        EXPECT_EQ(info.frames, 5000);
    }
}

TEST_F(Kivhost, ValuesWithinTheRangeOrForcedAreSentAndNonFiniteOutputIsReported) {
    struct Case {
        const char* name;
        std::string plugin;
        std::vector<std::string> options;
        const char* err;  // all that is printed on stderr
    };
    const Case cases[] = {
        {"the enhancer's mode 2", pluginPath("Kiv_Spatiora"), {"--set", "5=2"}, ""},
        {"the ends of the range", pluginPath("Kiv_Balvetta"), {"--set", "0=0", "--set", "1=1"}, ""},
        {"a forced value", pluginPath("Kiv_Balvetta"), {"--set", "1=2", "--force-value"}, ""},
        {"a forced value that breaks the output",
         pluginPath("Kiv_Balvetta"),
         {"--force-value", "--set", "0=1e30"},
         "kivhost: warning: the plug-in's output holds infinite values, first at frame 0 of "
         "channel 0\n"},
        {"NaN from frame 1234",
         misbehavingPlugin(),
         {"--set", "0=0.5", "--set", "1=0.0001234"},
         "kivhost: warning: the plug-in's output holds NaN, first at frame 1234 of channel 1\n"},
        {"infinity from frame 4097",
         misbehavingPlugin(),
         {"--set", "0=0.6", "--set", "1=0.0004097", "--block", "100"},
         "kivhost: warning: the plug-in's output holds infinite values, first at frame 4097 of "
         "channel 0\n"},
    };
    // The last row finds its infinity at frame 4097 with blocks of 100, that is at offset 97 of
    // the block starting at 4000, so the frame in the warning must be counted from the start of
    // the file. The NaN row starts on the second channel, so looking only at the first would miss
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = folder.path("out.wav");
        std::vector<std::string> words = {"process", c.plugin, input, out};
        words.insert(words.end(), c.options.begin(), c.options.end());
        const CommandResult result = kivhost(words);
        // Values that are not finite call for a warning only: the file is still written in full
        // and the command succeeds.
        EXPECT_EQ(result.exitCode, 0);
        // The comparison is exact, so the rows with "" also check that a valid or forced value
        // draws no remark.
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(readSound(out).frames(), 5000u);
    }
}

// What the shaped fixture plug-in puts out: output j of frame i is (j + 1) * (1 + gain) *
// (in0 + in1 / 2 + in2 / 4 + ...) of frame i - 1.
std::vector<float> shapedOutput(const std::vector<std::vector<float>>& inputs, int output,
                                float gain, size_t frames) {
    // Frame 0 stays 0 because the effect delays by one frame. That delay also shows up faults at
    // block borders, where the sample needed belongs to the block before.
    std::vector<float> out(frames, 0.0f);
    for (size_t i = 1; i < frames; ++i) {
        float sum = 0.0f, weight = 1.0f;
        for (const auto& input : inputs) {
            sum += weight * input[i - 1];
            weight *= 0.5f;
        }
        // With 1.0 and 0.5 on two inputs one frame earlier, the sum is 1.0 + 0.5 * 0.5 = 1.25;
        // output 1 at a gain of 0.5 is then 2 * 1.5 * 1.25 = 3.75. The differing weights and
        // factors make a swapped input or output visible.
        out[i] = static_cast<float>(output + 1) * ((1.0f + gain) * sum);
    }
    return out;
}

TEST_F(Kivhost, PluginsOfEveryShapeOfPins) {
    struct Case {
        const char* name;
        const char* shape;
        int fileChannels;
        int sidechainChannels;  // 0: no --sidechain
        std::vector<std::string> options;
        // Per instance, what reaches each input: "c0".."c2" a channel of the file, "mean"
        // the file's mean, "s0", "s1" a channel of the side-chain file, "smean" its mean,
        // "0" silence.
        std::vector<std::vector<std::string>> instances;
        // Per channel of the written file: the instance and its output.
        std::vector<std::pair<int, int>> written;
        const char* note;  // part of what stderr says, or "" for nothing
    };
    const Case cases[] = {
        {"1x1 on stereo: an instance per channel",
         "1x1",
         2,
         0,
         {"--set", "0=0.5"},
         {{"c0"}, {"c1"}},
         {{0, 0}, {1, 0}},
         "has one output: one instance runs on each of the file's 2 channels"},
        {"1x1 on mono", "1x1", 1, 0, {}, {{"c0"}}, {{0, 0}}, ""},
        {"1x1 on three channels",
         "1x1",
         3,
         0,
         {"--block", "77"},
         {{"c0"}, {"c1"}, {"c2"}},
         {{0, 0}, {1, 0}, {2, 0}},
         "each of the file's 3 channels"},
        {"1x2 on stereo: the mono sum",
         "1x2",
         2,
         0,
         {},
         {{"mean"}},
         {{0, 0}, {0, 1}},
         "has one input: it takes the mean of the file's 2 channels (the mono sum)"},
        {"1x2 on mono", "1x2", 1, 0, {"--accumulating"}, {{"c0"}}, {{0, 0}, {0, 1}}, ""},
        {"2x1 on stereo, side-chain silent",
         "2x1",
         2,
         0,
         {},
         {{"c0", "0"}, {"c1", "0"}},
         {{0, 0}, {1, 0}},
         "side-chain input 1 gets silence (--sidechain FILE feeds it)"},
        {"2x1 on stereo, stereo side-chain",
         "2x1",
         2,
         2,
         {},
         {{"c0", "s0"}, {"c1", "s1"}},
         {{0, 0}, {1, 0}},
         "one instance runs on each"},
        {"2x1 on stereo, mono side-chain",
         "2x1",
         2,
         1,
         {},
         {{"c0", "s0"}, {"c1", "s0"}},
         {{0, 0}, {1, 0}},
         "one instance runs on each"},
        {"3x2, side-chain silent",
         "3x2",
         2,
         0,
         {},
         {{"c0", "c1", "0"}},
         {{0, 0}, {0, 1}},
         "side-chain input 2 gets silence"},
        {"3x2, mono side-chain",
         "3x2",
         2,
         1,
         {"--set", "0=1"},
         {{"c0", "c1", "s0"}},
         {{0, 0}, {0, 1}},
         ""},
        {"3x2, stereo side-chain mixed",
         "3x2",
         2,
         2,
         {},
         {{"c0", "c1", "smean"}},
         {{0, 0}, {0, 1}},
         "channels are mixed to mono for the side-chain"},
        {"4x2, stereo side-chain",
         "4x2",
         2,
         2,
         {},
         {{"c0", "c1", "s0", "s1"}},
         {{0, 0}, {0, 1}},
         ""},
        {"4x2 on mono, side-chains silent",
         "4x2",
         1,
         0,
         {},
         {{"c0", "c0", "0", "0"}},
         {{0, 0}, {0, 1}},
         "side-chain inputs 2 to 3 get silence"},
        {"2x6: the first two outputs",
         "2x6",
         2,
         0,
         {},
         {{"c0", "c1"}},
         {{0, 0}, {0, 1}},
         "has 6 outputs: the first two are written (--all-outputs writes them all)"},
        {"2x6 with --all-outputs",
         "2x6",
         2,
         0,
         {"--all-outputs"},
         {{"c0", "c1"}},
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}},
         ""},
        {"2x6 on mono with --all-outputs",
         "2x6",
         1,
         0,
         {"--all-outputs", "--accumulating"},
         {{"c0", "c0"}},
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}},
         ""},
        {"2x2 in blocks of 100",
         "2x2",
         2,
         0,
         {"--block", "100"},
         {{"c0", "c1"}},
         {{0, 0}, {0, 1}},
         ""},
    };
    const size_t frames = 9000, sidechainFrames = 6000;  // silence after the side-chain ends
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder here;
        // max(1, ...) keeps the side-chain file valid even for rows without a side-chain; it is
        // written for each row but named on the command line only where the row asks for it.
        Sound file{44100, c.fileChannels, {}}, side{44100, std::max(1, c.sidechainChannels), {}};
        const StereoBuffer a = testSignal(frames, 3), b = testSignal(frames, 4);
        for (size_t i = 0; i < frames; ++i) {
            // Up to three channels are on offer and a row takes the first fileChannels of them, so
            // "c0" means the same signal in every row.
            const float channels[] = {a.left[i], a.right[i], b.left[i]};
            for (int k = 0; k < c.fileChannels; ++k) file.samples.push_back(channels[k]);
        }
        for (size_t i = 0; i < sidechainFrames; ++i) {
            const float channels[] = {b.right[i], b.left[i] * 0.5f};
            for (int k = 0; k < side.channels; ++k) side.samples.push_back(channels[k]);
        }
        const std::string in = here.path("in.wav"), out = here.path("out.wav"),
                          sidechain = here.path("side.wav");
        writeSound(in, file, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        writeSound(sidechain, side, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        std::vector<std::string> words = {"process", shapedPlugin(c.shape), in, out};
        words.insert(words.end(), c.options.begin(), c.options.end());
        if (c.sidechainChannels) words.insert(words.end(), {"--sidechain", sidechain});
        const CommandResult result = kivhost(words);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // A row with an empty note demands silence on stderr: a layout that needs no choice by
        // kivhost must not be commented on.
        if (*c.note)
            EXPECT_NE(result.err.find(c.note), std::string::npos) << result.err;
        else
            EXPECT_EQ(result.err, "");

        // Rebuilds the signal one input should have received. "c1" reads channel 1 by its digit,
        // "0" matches no branch and stays silent, and s is null once the side-chain's 6000 frames
        // are over, which leaves zeros for the rest. "mean" and "smean" read two channels, so they
        // suit only rows whose file has two.
        auto source = [&](const std::string& what) {
            std::vector<float> signal(frames, 0.0f);
            for (size_t i = 0; i < frames; ++i) {
                const float* f = file.samples.data() + i * c.fileChannels;
                const float* s =
                    i < sidechainFrames ? side.samples.data() + i * side.channels : nullptr;
                if (what[0] == 'c') signal[i] = f[what[1] - '0'];
                if (what == "mean") signal[i] = 0.5f * (f[0] + f[1]);
                if (s && what == "s0") signal[i] = s[0];
                if (s && what == "s1") signal[i] = s[1];
                if (s && what == "smean") signal[i] = 0.5f * (s[0] + s[1]);
            }
            return signal;
        };
        float gain = 0.0f;
        // Takes the text after "0=", so it expects an index of one digit: "0=0.5" gives 0.5.
        // Writing the bound as k + 1 < size() keeps an empty list of options from wrapping round
        // below zero.
        for (size_t k = 0; k + 1 < c.options.size(); ++k)
            if (c.options[k] == "--set") gain = std::stof(c.options[k + 1].substr(2));
        const Sound written = readSound(out);
        ASSERT_EQ(written.channels, static_cast<int>(c.written.size()));
        ASSERT_EQ(written.frames(), frames);
        // Each written channel names its instance and that instance's output. With 1x1 on stereo,
        // channel 1 is output 0 of instance 1 and must depend on "c1" alone, so an instance shared
        // by both channels would fail. With 2x6, channel 5 is output 5 of instance 0 and carries
        // the factor 6.
        for (size_t channel = 0; channel < c.written.size(); ++channel) {
            std::vector<std::vector<float>> inputs;
            for (const std::string& what : c.instances[c.written[channel].first])
                inputs.push_back(source(what));
            const std::vector<float> expected =
                shapedOutput(inputs, c.written[channel].second, gain, frames);
            for (size_t i = 0; i < frames; ++i)
                ASSERT_NEAR(written.samples[i * written.channels + channel], expected[i], 1e-6f)
                    << "channel " << channel << " frame " << i;
        }
    }
}

// The VST 2 plug-ins Debian packages (lsp-plugins-vst aside): every shape of pins they come
// in is taken, instruments refused.
TEST_F(Kivhost, HostsOtherVendorsPluginsOfEveryShape) {
    const char* const dpf[] = {"3BandEQ",    "3BandSplitter", "AmplitudeImposer", "CycleShifter",
                               "Kars",       "MVerb",         "MaBitcrush",       "MaFreeverb",
                               "MaGigaverb", "MaPitchshift",  "Nekobi",           "PingPongPan",
                               "SoulForce",  "glBars"};
    const char* const zam[] = {
        "ZaMaximX2", "ZaMultiComp",  "ZaMultiCompX2", "ZamAutoSat", "ZamComp", "ZamCompX2",
        "ZamDelay",  "ZamDynamicEQ", "ZamEQ2",        "ZamGEQ31",   "ZamGate", "ZamGateX2",
        "ZamGrains", "ZamHeadX2",    "ZamPhono",      "ZamTube",    "ZamVerb"};
    std::vector<std::string> libraries;
    for (const char* name : dpf)
        libraries.push_back(std::string("/usr/lib/vst/") + name + "-vst.so");
    for (const char* name : zam)
        libraries.push_back(std::string("/usr/lib/vst/") + name + "-vst.so");
    libraries.push_back("/usr/lib/vst/ProM.vst/ProM.so");
    for (const char* name : {"EarlyReflections", "HallReverb", "PlateReverb", "RoomReverb"})
        libraries.push_back(std::string("/usr/lib/lxvst/Dragonfly") + name + "-vst.so");
    // 14 and 17 names from the two lists, one library in a folder of its own and 4 reverbs. The
    // map of shapes at the end adds up to the same 36.
    ASSERT_EQ(libraries.size(), 36u);
    const std::string side = folder.path("side.wav");
    writeSound(side, stereoClip(3000), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    std::map<std::string, int> shapes;
    for (const std::string& library : libraries) {
        SCOPED_TRACE(library);
        ASSERT_TRUE(std::filesystem::exists(library))
            << "scripts/install-packages installs dpf-plugins-vst, zam-plugins and "
               "dragonfly-reverb-vst";
        const CommandResult info = kivhost({"info", library});
        ASSERT_EQ(info.exitCode, 0) << info.err;
        int inputs = -1, outputs = -1;
        // The newline before the word ties the match to the start of a line, so a line that merely
        // contains "inputs: " further on is not taken for it.
        std::sscanf(info.out.substr(info.out.find("\ninputs: ")).c_str(), "\ninputs: %d", &inputs);
        std::sscanf(info.out.substr(info.out.find("\noutputs: ")).c_str(), "\noutputs: %d",
                    &outputs);
        ++shapes[std::to_string(inputs) + "x" + std::to_string(outputs)];
        const std::string out = folder.path("out.wav");
        // Removes the file of the library before, so what is read below can only come from this
        // run.
        std::filesystem::remove(out);
        std::vector<std::string> words = {"process", library, input, out, "--all-outputs"};
        // At most two inputs, and no more than there are outputs, take the file; the others are
        // side-chains. 3x2 has two main inputs and 2x1 has one, so both get --sidechain; 2x6 and
        // 1x2 have none to spare.
        const int mainInputs = std::min({inputs, outputs, 2});
        if (inputs > mainInputs) words.insert(words.end(), {"--sidechain", side});
        const CommandResult result = kivhost(words);
        // An instrument is refused before anything is written, so there is no output to look at
        // and the loop goes on to the next library.
        if (inputs == 0) {
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err,
                      "kivhost: " + library +
                          ": has no audio inputs (an instrument?); kivhost process runs effects "
                          "on sound files\n");
            continue;
        }
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const Sound written = readSound(out);
        // With a single output kivhost runs one instance for each of the input's two channels,
        // hence 2; otherwise --all-outputs writes a channel for each output, 6 for a 2x6.
        EXPECT_EQ(written.channels, outputs == 1 ? 2 : outputs);
        EXPECT_EQ(written.frames(), 5000u);
        // What these effects do to the sound is not modelled, so the samples need only be finite;
        // ASSERT stops at the first that is not.
        for (float sample : written.samples) ASSERT_TRUE(std::isfinite(sample));
    }
    // Pins how many libraries have each shape, so the test fails if a shape is no longer among
    // those it has run, even when every single run went well.
    const std::map<std::string, int> expected = {{"2x2", 14}, {"1x1", 11}, {"1x2", 2}, {"2x1", 3},
                                                 {"3x2", 2},  {"2x6", 1},  {"4x2", 1}, {"0x1", 2}};
    EXPECT_EQ(shapes, expected);
}

}  // namespace
