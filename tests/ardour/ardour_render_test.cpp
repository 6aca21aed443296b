// The pack's plug-ins in Ardour 7, headless: tests/ardour/render puts a clip through a
// plug-in in an Ardour session and exports it with Ardour's own exporter, and what comes out
// must be, sample for sample and bit for bit, what kivhost makes of the same clip with the
// VST 2 build in blocks of 1024 frames (the blocks that Ardour's engine runs).
//
// One table of rows: each interface Ardour loads the pack through (the VST 2 libraries, the
// LV2 bundles by URI, the VST 3 bundles), each plug-in and each of its cases (rate, program,
// settings). Every row's reference is the plug-in's VST 2 library in kivhost with the same
// rate and settings, so every interface is judged against the same output by one host.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/support/sound_files.h"
#include "tests/support/test_host.h"

namespace {

// The interfaces Ardour loads the pack through; kivhost runs the VST 2 library for the
// expected output of every one.
enum class Interface { vst2, lv2, vst3 };
const char* nameOf(Interface interface) {
    switch (interface) {
        case Interface::vst2:
            return "VST 2";
        case Interface::lv2:
            return "LV2";
        case Interface::vst3:
            return "VST 3";
    }
    return "";
}
const Interface interfaces[] = {Interface::vst2, Interface::lv2, Interface::vst3};

// A case every interface of a plug-in is rendered with: the rate, a factory program and the
// settings after it, given as the VST 2 library takes them, which is also how Ardour shows
// the other interfaces' controls (the enhancer's mode in steps 0, 1, 2 for LV2 and VST 3).
struct Case {
    const char* name;
    int rate;
    int program;                    // -1: none
    std::vector<std::string> sets;  // "INDEX=VALUE"
};

struct PackPlugin {
    const char* name;     // "Spatiora"
    const char* library;  // "Kiv_Spatiora"
    const char* uri;      // its LV2 URI
    std::vector<Case> cases;
};

// Each plug-in at both rates with its defaults and with settings of its own at each rate
// (every parameter set in one case or another, each of the enhancer's modes), and the two
// whose factory programs differ from the defaults with a program at each rate (the other two
// have "init" programs only).
const PackPlugin pack[] = {
    {"Balvetta",
     "Kiv_Balvetta",
     "urn:kiv-quartelo:balvetta",
     {
         {"defaults 44k", 44100, -1, {}},
         {"defaults 48k", 48000, -1, {}},
         {"wide loud left 44k", 44100, -1, {"0=0.85", "1=0.7", "2=0.3"}},
         {"stability centre swap inverted 48k", 48000, -1, {"3=0.2", "4=0.65", "6=1", "7=1"}},
     }},
    {"Spatiora",
     "Kiv_Spatiora",
     "urn:kiv-quartelo:spatiora",
     {
         {"defaults 44k", 44100, -1, {}},
         {"defaults 48k", 48000, -1, {}},
         {"program 8 44k", 44100, 8, {}},
         {"program 8 48k", 48000, 8, {}},
         {"mode 1 wide emphasis 44k", 44100, -1, {"0=0.9", "1=0.6", "2=0.4", "5=1"}},
         {"low base phase 48k", 48000, -1, {"0=0.7", "1=0.05", "4=1"}},
         {"mode 2 narrow 48k", 48000, -1, {"0=0.3", "5=2"}},
     }},
    {"Dualmira",
     "Kiv_Dualmira",
     "urn:kiv-quartelo:dualmira",
     {
         {"defaults 44k", 44100, -1, {}},
         {"defaults 48k", 48000, -1, {}},
         {"program 14 44k", 44100, 14, {}},
         {"program 14 48k", 48000, 14, {}},
         {"width emphasis 44k", 44100, -1, {"0=0.75", "1=0.3", "2=0.6"}},
         {"high base phase 48k", 48000, -1, {"0=0.5", "1=0.95", "4=1"}},
     }},
    {"Lumaphase",
     "Kiv_Lumaphase",
     "urn:kiv-quartelo:lumaphase",
     {
         {"defaults 44k", 44100, -1, {}},
         {"defaults 48k", 48000, -1, {}},
         {"zoom auto 44k", 44100, -1, {"0=0.6", "1=1"}},
         {"hold side mid 48k", 48000, -1, {"2=1", "3=1"}},
     }},
};

// One row per interface, plug-in and case.
struct Row {
    std::string description;  // "Spatiora LV2 program 8 44k"
    Interface interface;
    const PackPlugin* plugin;
    const Case* settings;
};

// Test output names a row by its description.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.description;
}

// What Ardour 7.3 cannot give a plug-in of the interface, so that no row asks it.
bool ardourCanApply(Interface interface, const Case& settings) {
    switch (interface) {
        case Interface::vst2:
            // It holds every VST 2 parameter within 0 to 1, so the enhancer's third mode
            // (2) is out of its reach.
            for (const std::string& set : settings.sets)
                if (std::stod(set.substr(set.find('=') + 1)) > 1.0) return false;
            return true;
        case Interface::vst3:
            // It stops for good loading a VST 3 factory program of a plug-in that tells it of
            // the changed values at once, as the pack's do: its restartComponent takes the
            // lock that it holds while it sets the program.
            return settings.program < 0;
        case Interface::lv2:
            return true;
    }
    return true;
}

std::vector<Row> rows() {
    std::vector<Row> table;
    for (const Interface interface : interfaces)
        for (const PackPlugin& plugin : pack)
            for (const Case& settings : plugin.cases) {
                if (!ardourCanApply(interface, settings)) continue;
                table.push_back(
                    {std::string(plugin.name) + " " + nameOf(interface) + " " + settings.name,
                     interface, &plugin, &settings});
            }
    return table;
}

const char* const kClipSeconds = "1.5";  // not a whole number of 1024-frame blocks at either rate

// The sample format a file stores (the 32-bit float that the render promises).
int subtypeOf(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return 0;
    sf_close(file);
    return info.format & SF_FORMAT_SUBMASK;
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Ardour's output against the expected one, bit for bit; on a difference, where it starts
// and, if Ardour's output is the expected one moved in time, by how many frames.
void expectSameSamples(const Sound& expected, const Sound& actual, const std::string& what) {
    ASSERT_EQ(actual.rate, expected.rate) << what;
    ASSERT_EQ(actual.channels, expected.channels) << what;
    ASSERT_EQ(actual.frames(), expected.frames()) << what;
    const size_t count = expected.samples.size();
    size_t first = 0;
    while (first < count && sameBits(expected.samples[first], actual.samples[first])) ++first;
    if (first == count) return;
    std::string moved;
    const long channels = expected.channels, frames = static_cast<long>(expected.frames());
    for (long shift = -4096; shift <= 4096 && moved.empty(); ++shift) {
        if (shift == 0 || std::labs(shift) >= frames) continue;
        bool same = true;
        for (long frame = std::max(0L, -shift); same && frame < std::min(frames, frames - shift);
             ++frame)
            for (long channel = 0; channel < channels; ++channel)
                same = same && sameBits(expected.samples[frame * channels + channel],
                                        actual.samples[(frame + shift) * channels + channel]);
        if (same)
            moved = "; it is the expected output moved by " + std::to_string(shift) + " frames";
    }
    const size_t frame = first / expected.channels;
    ADD_FAILURE() << what << ": the samples differ from frame " << frame << " (channel "
                  << first % expected.channels << ": expected " << expected.samples[first]
                  << ", Ardour " << actual.samples[first] << ")" << moved;
}

float peakOf(const Sound& sound) {
    float peak = 0.0f;
    for (float sample : sound.samples) peak = std::max(peak, std::fabs(sample));
    return peak;
}

bool ardourInstalled() {
    return runCommand(
               {"/usr/bin/env", "sh", "-c", "command -v ardour7-lua && command -v ardour7-export"})
               .exitCode == 0;
}

// The clip at the rate: the start of the example clip, in 32-bit float.
std::string makeClip(const TemporaryFolder& folder, int rate) {
    const std::string example = folder.path("example.wav");
    const std::string clip = folder.path("clip-" + std::to_string(rate) + ".wav");
    const auto made = runCommand({KIV_MAKE_EXAMPLE_CLIP, example});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    std::vector<std::string> sox = {"/usr/bin/env", "sox", example, "-e", "floating-point", "-b",
                                    "32",           clip,  "trim",  "0",  kClipSeconds};
    if (rate != 44100) sox.insert(sox.end(), {"rate", "-v", std::to_string(rate)});
    const auto converted = runCommand(sox);
    EXPECT_EQ(converted.exitCode, 0) << converted.err;
    return clip;
}

std::string distPath(const std::string& name) {
    return std::string(KIV_DIST_DIR) + "/" + name;
}

// The render of the row's interface: the program as Ardour names it (an LV2 preset by its
// URI), then the settings.
std::vector<std::string> ardourCommand(const Row& row, const std::string& in,
                                       const std::string& out) {
    const Case& settings = *row.settings;
    std::vector<std::string> command = {"/usr/bin/env"};
    std::string plugin, preset;
    switch (row.interface) {
        case Interface::vst2:
            plugin = pluginPath(row.plugin->library);
            break;
        case Interface::lv2:
            // Only the pack's bundles: Ardour then reads no other plug-in's description.
            command.push_back("LV2_PATH=" + distPath("lv2"));
            plugin = row.plugin->uri;
            if (settings.program >= 0)
                preset = plugin + "#program-" + std::to_string(settings.program);
            break;
        case Interface::vst3:
            plugin = distPath("vst3/" + std::string(row.plugin->library) + ".vst3");
            break;
    }
    command.insert(command.end(),
                   {KIV_ARDOUR_RENDER, plugin, in, out, "--rate", std::to_string(settings.rate)});
    if (!preset.empty())
        command.insert(command.end(), {"--preset", preset});
    else if (settings.program >= 0)
        command.insert(command.end(), {"--program", std::to_string(settings.program)});
    for (const auto& set : settings.sets) command.insert(command.end(), {"--set", set});
    return command;
}

class ArdourRender : public ::testing::TestWithParam<Row> {};

TEST_P(ArdourRender, EqualsKivhostInBlocksOf1024BitForBit) {
    if (!ardourInstalled())
        GTEST_SKIP() << "Ardour 7 (ardour7-lua, ardour7-export) is not installed";
    const Row& row = GetParam();
    const Case& settings = *row.settings;
    TemporaryFolder folder;
    const std::string clip = makeClip(folder, settings.rate);
    const std::string expectedPath = folder.path("kivhost.wav");
    const std::string actualPath = folder.path("ardour.wav");

    std::vector<std::string> kivhost = {
        kivhostPath(), "process", pluginPath(row.plugin->library), clip, expectedPath,
        "--block",     "1024"};
    if (settings.program >= 0)
        kivhost.insert(kivhost.end(), {"--program", std::to_string(settings.program)});
    for (const auto& set : settings.sets) kivhost.insert(kivhost.end(), {"--set", set});
    const auto reference = runCommand(kivhost);
    ASSERT_EQ(reference.exitCode, 0) << reference.err;

    const auto rendered = runCommand(ardourCommand(row, clip, actualPath));
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;

    const Sound expected = readSound(expectedPath);
    // A silent reference would make any silent render pass.
    ASSERT_GT(peakOf(expected), 0.01f) << "kivhost's output is silent";
    EXPECT_EQ(subtypeOf(actualPath), SF_FORMAT_FLOAT);
    expectSameSamples(expected, readSound(actualPath), row.description);
}

INSTANTIATE_TEST_SUITE_P(Pack, ArdourRender, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return testNameOf(info.param.description.c_str());
                         });

// The LV2 path of the render, on another vendor's plug-in from Debian: LSP's delay
// compensator, each channel delayed by its own number of samples (control inputs 3 and 12
// in port order, with controls before, between and after them). Its output must be the clip
// moved by exactly those delays, and what lilv's own lv2apply makes of it, bit for bit.
TEST(ArdourRenderLv2, DebianPluginEqualsLv2applyAndItsDelays) {
    if (!ardourInstalled())
        GTEST_SKIP() << "Ardour 7 (ardour7-lua, ardour7-export) is not installed";
    const std::string uri = "http://lsp-plug.in/plugins/lv2/comp_delay_x2_stereo";
    const std::string bundle = "/usr/lib/lv2/lsp-plugins.lv2";
    ASSERT_EQ(access((bundle + "/manifest.ttl").c_str(), R_OK), 0)
        << bundle << " is missing: scripts/install-packages installs lsp-plugins-lv2";
    TemporaryFolder folder;
    const std::string clip = makeClip(folder, 48000);
    // Ardour reads only that bundle's descriptions.
    const std::string lv2Path = folder.path("lv2");
    ASSERT_EQ(runCommand({"/usr/bin/env", "mkdir", lv2Path}).exitCode, 0);
    ASSERT_EQ(symlink(bundle.c_str(), (lv2Path + "/lsp-plugins.lv2").c_str()), 0);

    const int delayLeft = 100, delayRight = 37;
    const auto rendered =
        runCommand({"/usr/bin/env", "LV2_PATH=" + lv2Path, KIV_ARDOUR_RENDER, uri, clip,
                    folder.path("ardour.wav"), "--set", "3=" + std::to_string(delayLeft), "--set",
                    "12=" + std::to_string(delayRight)});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    const auto applied =
        runCommand({"/usr/bin/env", "LV2_PATH=" + lv2Path, "lv2apply", "-i", clip, "-o",
                    folder.path("lv2apply.wav"), "-c", "samp_l", std::to_string(delayLeft), "-c",
                    "samp_r", std::to_string(delayRight), uri});
    ASSERT_EQ(applied.exitCode, 0) << applied.err << applied.out;

    const Sound in = readSound(clip), actual = readSound(folder.path("ardour.wav"));
    ASSERT_EQ(actual.frames(), in.frames());
    ASSERT_EQ(actual.channels, 2);
    size_t wrong = 0;
    for (size_t i = 0; i < in.frames(); ++i) {
        const float left = i >= delayLeft ? in.samples[2 * (i - delayLeft)] : 0.0f;
        const float right = i >= delayRight ? in.samples[2 * (i - delayRight) + 1] : 0.0f;
        wrong += actual.samples[2 * i] != left || actual.samples[2 * i + 1] != right;
    }
    EXPECT_EQ(wrong, 0u) << "frames that are not the clip delayed by " << delayLeft << " and "
                         << delayRight << " samples";
    expectSameSamples(readSound(folder.path("lv2apply.wav")), actual, "LSP delay compensator");
}

}  // namespace
