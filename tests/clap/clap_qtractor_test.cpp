// Debian's Qtractor playing a clip through each CLAP plug-in at its defaults. The test writes
// a session of four audio tracks, each holding the clip, with one plug-in in its chain and
// an output bus of its own; Qtractor opens it under the test program's Xvfb on a JACK server
// of the test's own (dummy backend), a JACK client of the test's starts the transport and
// records the buses. What each bus puts out equals, bit for bit, what kivhost makes of the
// clip with the VST 2 library: Qtractor reads the float file as it stands and mixes at unity
// gain and centre panning without touching a sample.
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "tests/clap/clap_test_support.h"
#include "tests/support/background_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/jack_server.h"
#include "tests/support/run_command.h"
#include "tests/support/test_host.h"
#include "tests/support/wav_files.h"
#include "tests/x11/x11_test_display.h"

namespace {

constexpr int kRate = 48000;
constexpr int kPeriod = 1024;
// The clip: a second of the tests' signal, then silence. Qtractor ramps a track's sound
// down over the period in which a clip ends, so the silence holds that period.
constexpr size_t kSignalFrames = 48000;
constexpr size_t kSilentFrames = 4 * kPeriod;
// Where the clip starts in the session: Qtractor ramps its output up over the first period
// it plays, which then holds silence.
constexpr size_t kLeadIn = 8 * kPeriod;
const char* const kSessionName = "kivqtractor";

// A JACK client recording the two outputs of each bus while the transport rolls, from the
// period before the first sound on any of them, for a fixed number of frames.
class JackRecorder {
  public:
    JackRecorder(const std::string& server, const std::vector<std::string>& buses, size_t frames)
        : buses(buses), recorded(2 * buses.size(), std::vector<float>(frames)) {
        jack_status_t status;
        client = jack_client_open("kivrecorder",
                                  static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                  &status, server.c_str());
        if (!client) return;
        for (size_t port = 0; port < recorded.size(); ++port)
            ports.push_back(jack_port_register(client, ("in_" + std::to_string(port)).c_str(),
                                               JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
        buffers.resize(ports.size());
        jack_set_process_callback(client, process, this);
        if (jack_activate(client) != 0) jack_client_close(client), client = nullptr;
    }
    ~JackRecorder() {
        if (client) jack_client_close(client);
    }
    JackRecorder(const JackRecorder&) = delete;
    JackRecorder& operator=(const JackRecorder&) = delete;

    bool open() const { return client != nullptr; }

    // Waits up to the time for Qtractor's outputs of every bus and connects them; answers
    // the first output it did not find, or "".
    std::string connect(int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (size_t port = 0; port < ports.size(); ++port) {
            const std::string pattern =
                "^Qtractor[^:]*:" + buses[port / 2] + "/out_" + std::to_string(port % 2 + 1) + "$";
            for (;;) {
                const char** found =
                    jack_get_ports(client, pattern.c_str(), nullptr, JackPortIsOutput);
                const std::string source = found && found[0] ? found[0] : "";
                jack_free(found);
                if (!source.empty() &&
                    jack_connect(client, source.c_str(), jack_port_name(ports[port])) == 0)
                    break;
                if (std::chrono::steady_clock::now() > end) return pattern;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        return "";
    }

    // Rolls the transport from its start and waits up to the time for every frame.
    bool record(int seconds) {
        jack_transport_locate(client, 0);
        jack_transport_start(client);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (captured.load(std::memory_order_relaxed) < recorded[0].size() &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        jack_transport_stop(client);
        jack_deactivate(client);
        return captured.load(std::memory_order_acquire) == recorded[0].size();
    }

    // The bus's recording, left and right interleaved as in a WAV file.
    std::vector<float> interleaved(size_t bus) const {
        std::vector<float> frames;
        for (size_t i = 0; i < recorded[0].size(); ++i)
            frames.push_back(recorded[2 * bus][i]), frames.push_back(recorded[2 * bus + 1][i]);
        return frames;
    }

  private:
    // Until the first sound, each period is kept at the recording's start in place of the
    // one before, so that the recording begins with a period of silence however long
    // Qtractor takes to follow the transport.
    static int process(jack_nframes_t count, void* self) {
        auto* recorder = static_cast<JackRecorder*>(self);
        if (jack_transport_query(recorder->client, nullptr) != JackTransportRolling) return 0;
        std::vector<const float*>& ins = recorder->buffers;
        bool sound = recorder->heard;
        for (size_t port = 0; port < ins.size(); ++port) {
            ins[port] =
                static_cast<const float*>(jack_port_get_buffer(recorder->ports[port], count));
            sound = sound || std::any_of(ins[port], ins[port] + count,
                                         [](float sample) { return sample != 0.0f; });
        }
        const size_t at = sound ? recorder->captured.load(std::memory_order_relaxed) : 0;
        const size_t taken = std::min<size_t>(count, recorder->recorded[0].size() - at);
        for (size_t port = 0; port < ins.size(); ++port)
            std::copy(ins[port], ins[port] + taken, recorder->recorded[port].begin() + at);
        recorder->heard = sound;
        recorder->captured.store(at + taken, std::memory_order_release);
        return 0;
    }

    std::vector<std::string> buses;
    std::vector<std::vector<float>> recorded;  // one per port: bus 0 left, bus 0 right, ...
    std::vector<jack_port_t*> ports;
    std::atomic<size_t> captured{0};
    // The audio thread's own: the ports' buffers of the period, and whether sound came.
    std::vector<const float*> buffers;
    bool heard = false;
    jack_client_t* client = nullptr;
};

// Qtractor's settings in a home of the test's: its messages to its output files, the JACK
// transport followed and driven both ways, no editor opened for a plug-in, no autosave.
void writeSettings(const std::string& home) {
    std::filesystem::create_directories(home + "/.config/rncbc.org");
    std::ofstream(home + "/.config/rncbc.org/Qtractor.conf") << "[Options]\n"
                                                                "Display\\StdoutCapture=false\n"
                                                                "Transport\\TransportMode=3\n"
                                                                "Transport\\Metronome=false\n"
                                                                "Audio\\Metronome=false\n"
                                                                "Midi\\Metronome=false\n"
                                                                "[Plugins]\n"
                                                                "OpenEditor=false\n"
                                                                "[AutoSave]\n"
                                                                "Enabled=false\n";
}

std::string bus(const std::string& name, const std::string& mode) {
    return "   <audio-bus name=\"" + name + "\" mode=\"" + mode +
           "\">\n"
           "    <monitor>0</monitor>\n"
           "    <channels>2</channels>\n"
           "    <auto-connect>0</auto-connect>\n"
           "    <input-gain>1</input-gain>\n"
           "    <input-panning>0</input-panning>\n"
           "    <output-gain>1</output-gain>\n"
           "    <output-panning>0</output-panning>\n"
           "   </audio-bus>\n";
}

// An audio track holding the clip from kLeadIn, the plug-in in its chain at its defaults (no
// state, no values), at unity gain and centre panning, into the bus of its name.
std::string track(const std::string& name, const std::string& clip, const std::string& plugin) {
    return "  <track name=\"" + name +
           "\" type=\"audio\">\n"
           "   <properties>\n"
           "    <input-bus>Master</input-bus>\n"
           "    <output-bus>" +
           name +
           "</output-bus>\n"
           "   </properties>\n"
           "   <state>\n"
           "    <mute>0</mute>\n"
           "    <solo>0</solo>\n"
           "    <record>0</record>\n"
           "    <monitor>0</monitor>\n"
           "    <gain>1</gain>\n"
           "    <panning>0</panning>\n"
           "   </state>\n"
           "   <clips>\n"
           "    <clip name=\"clip\">\n"
           "     <properties>\n"
           "      <name>clip</name>\n"
           "      <start>" +
           std::to_string(kLeadIn) +
           "</start>\n"
           "      <offset>0</offset>\n"
           "      <length>" +
           std::to_string(kSignalFrames + kSilentFrames) +
           "</length>\n"
           "      <gain>1</gain>\n"
           "      <panning>0</panning>\n"
           "      <fade-in type=\"Linear\">0</fade-in>\n"
           "      <fade-out type=\"Linear\">0</fade-out>\n"
           "     </properties>\n"
           "     <audio-clip>\n"
           "      <filename>" +
           clip +
           "</filename>\n"
           "     </audio-clip>\n"
           "    </clip>\n"
           "   </clips>\n"
           "   <plugins>\n"
           "    <plugin type=\"CLAP\">\n"
           "     <filename>" +
           plugin +
           "</filename>\n"
           "     <index>0</index>\n"
           "     <label>" +
           std::filesystem::path(plugin).stem().string() +
           "</label>\n"
           "     <activated>1</activated>\n"
           "    </plugin>\n"
           "   </plugins>\n"
           "  </track>\n";
}

void writeSession(const std::string& path, const std::string& directory, const std::string& clip) {
    std::ofstream session(path);
    session << "<!DOCTYPE qtractorSession>\n"
               "<session version=\"Qtractor 0.9.31\" name=\""
            << kSessionName << "\">\n <properties>\n  <directory>" << directory
            << "</directory>\n  <sample-rate>" << kRate
            << "</sample-rate>\n"
               "  <tempo>120</tempo>\n"
               "  <ticks-per-beat>960</ticks-per-beat>\n"
               "  <beats-per-bar>4</beats-per-bar>\n"
               "  <beat-divisor>2</beat-divisor>\n"
               " </properties>\n"
               " <devices>\n"
               "  <audio-engine>\n"
               "   <audio-control>\n"
               "    <transport-mode>duplex</transport-mode>\n"
               "    <timebase>1</timebase>\n"
               "   </audio-control>\n"
            << bus("Master", "duplex");
    for (const char* library : kPackLibraries) session << bus(library, "output");
    session << "  </audio-engine>\n </devices>\n <tracks>\n";
    for (const char* library : kPackLibraries) session << track(library, clip, clapPath(library));
    session << " </tracks>\n</session>\n";
}

// Waits up to the time for a window whose title holds the session's name: Qtractor names
// its main window after the session file once it has loaded it, tracks and plug-ins made.
bool sessionShown(int seconds) {
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr),
                                                                 XCloseDisplay);
    if (!connection) return false;
    // Other tests' windows on the same display may go between the listing of the windows
    // and a question about one of them: the answer is then an error, which is no failure.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    do {
        for (Window window : windowsBelow(connection.get(), DefaultRootWindow(connection.get()))) {
            char* name = nullptr;
            const bool named = XFetchName(connection.get(), window, &name) && name &&
                               std::strstr(name, kSessionName);
            if (name) XFree(name);
            if (named) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

std::vector<float> floats(const std::string& bytes) {
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// The first frame of the interleaved stereo samples with a sample that is not zero.
size_t firstSound(const std::vector<float>& samples) {
    size_t frame = 0;
    while (2 * frame + 1 < samples.size() && samples[2 * frame] == 0.0f &&
           samples[2 * frame + 1] == 0.0f)
        ++frame;
    return frame;
}

TEST(Qtractor, PlaysAClipThroughEveryClapPluginAtItsDefaultsAsTheVst2LibraryDoes) {
    if (!std::filesystem::exists("/usr/bin/qtractor")) GTEST_SKIP() << "Qtractor is not installed";
    TemporaryFolder folder;
    const std::string clip = folder.path("clip.wav");
    writeClip(clip, kRate, kSignalFrames, kSilentFrames);
    const std::string home = folder.path("home"), runtime = folder.path("runtime");
    writeSettings(home);
    std::filesystem::create_directories(runtime);
    chmod(runtime.c_str(), 0700);
    const std::string session = folder.path(std::string(kSessionName) + ".qtr");
    writeSession(session, folder.path(""), clip);

    JackServer jack("kivqtractor", folder, kRate, kPeriod);
    ASSERT_TRUE(jack.ready()) << "jackd did not start\n" << jack.printed();
    BackgroundProcess qtractor(
        {"qtractor", session}, folder.path("qtractor.out"), folder.path("qtractor.err"),
        {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config", "XDG_RUNTIME_DIR=" + runtime,
         "JACK_DEFAULT_SERVER=" + jack.name, "LD_PRELOAD=" KIV_NULL_ALSA_SEQUENCER});
    ASSERT_TRUE(qtractor.started());
    auto said = [&] {
        return "Qtractor said:\n" + readBytes(folder.path("qtractor.out")) +
               readBytes(folder.path("qtractor.err"));
    };
    ASSERT_TRUE(sessionShown(120)) << "Qtractor did not show the session\n" << said();

    const std::vector<std::string> buses(std::begin(kPackLibraries), std::end(kPackLibraries));
    JackRecorder recorder(jack.name, buses, kPeriod + kSignalFrames + kSilentFrames);
    ASSERT_TRUE(recorder.open());
    const std::string missing = recorder.connect(60);
    ASSERT_EQ(missing, "") << "no Qtractor output " << missing << "\n" << said();
    ASSERT_TRUE(recorder.record(120)) << "no sound came while the transport rolled\n" << said();

    for (size_t index = 0; index < buses.size(); ++index) {
        const std::string& library = buses[index];
        const std::string reference = folder.path(library + ".wav");
        const CommandResult result =
            runCommand({kivhostPath(), "process", pluginPath(library), clip, reference, "--block",
                        std::to_string(kPeriod)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<float> expected = floats(wavData(reference));
        const std::vector<float> played = recorder.interleaved(index);
        // Both are lined up at their first sound.
        const size_t expectedStart = firstSound(expected), playedStart = firstSound(played);
        ASSERT_LT(expectedStart, kSignalFrames) << library;
        EXPECT_GT(playedStart, 0u) << library << ": the recording began inside the clip";
        ASSERT_LE(playedStart + kSignalFrames - expectedStart, played.size() / 2)
            << library << ": the clip played " << playedStart << " frames into the recording";
        size_t frame = expectedStart;
        while (frame < kSignalFrames &&
               std::memcmp(&expected[2 * frame], &played[2 * (playedStart - expectedStart + frame)],
                           2 * sizeof(float)) == 0)
            ++frame;
        EXPECT_EQ(frame, kSignalFrames)
            << library << ": Qtractor's output differs from frame " << frame
            << " of the clip on: " << played[2 * (playedStart - expectedStart + frame)] << " "
            << played[2 * (playedStart - expectedStart + frame) + 1] << " where the VST 2 library "
            << "gives " << expected[2 * frame] << " " << expected[2 * frame + 1];
    }
}

}  // namespace
