// Pictures a plug-in's editor as a PNG file, drawn on the headless window exactly as it
// shows in a host: optionally after setting a program and parameters, after running a
// sound file through the effect (so that the meters show real values) and after presses.
//
//   editor_snapshot LIBRARY OUT.png [--program N] [--set INDEX=VALUE]... [--audio FILE]
//                   [--click X,Y]...
//   editor_snapshot --list         (the libraries whose editors it can picture)
#include <sndfile.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/mouse_buttons.h"
#include "tools/snapshot/editor_session.h"
#include "tools/snapshot/snapshot_plugins.h"

namespace {

constexpr VstInt32 kBlockFrames = 512;
// 3 * 512 = 1536 frames last about 35 ms at 44100 Hz, or some 29 idles a second.
constexpr int kBlocksPerIdle = 3;  // a host idles its editors about 30 times a second

// Returns the exit code, so main can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "editor_snapshot: %s\n", message.c_str());
    return 1;
}

// Splits the file into two channels of equal length. A mono file fills both sides, and channels
// after the second are ignored. Samples are appended, so the caller passes empty vectors.
bool readSound(const std::string& path, std::vector<float>& left, std::vector<float>& right,
               float& sampleRate) {
    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return false;
    std::vector<float> frames(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    for (sf_count_t i = 0; i < info.frames; ++i) {
        left.push_back(frames[i * info.channels]);
        // In a stereo file frame 5 reads samples 10 and 11; in a mono file it reads sample 5
        // twice.
        right.push_back(frames[i * info.channels + (info.channels > 1 ? 1 : 0)]);
    }
    sampleRate = static_cast<float>(info.samplerate);
    return true;
}

}  // namespace

// The whole command line is read before the effect is made, so a bad option ends the run early.
// Then the order is fixed, whatever the order of the options: program, parameters, sound, clicks,
// picture.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        std::string names = snapshotPluginNames();
        for (char& c : names)
            if (c == ',') c = ' ';
        std::printf("%s\n", names.c_str());
        return 0;
    }
    if (argc < 3)
        return fail(
            "usage: editor_snapshot LIBRARY OUT.png [--program N] [--set INDEX=VALUE]... "
            "[--audio FILE] [--click X,Y]...");
    const Plugin* plugin = findSnapshotPlugin(argv[1]);
    if (!plugin)
        return fail(std::string(argv[1]) + " has no editor here; try " + snapshotPluginNames());
    const std::string outPath = argv[2];

    // -1 means no program was asked for, and the effect keeps the one it starts with.
    int program = -1;
    std::vector<std::pair<int, float>> settings;
    std::vector<CPoint> clicks;
    std::string audioPath;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        // Every option takes a value, so a name in last place is an error.
        if (i + 1 >= argc) return fail(option + " needs a value");
        const std::string value = argv[++i];
        int index, x, y;
        float number;
        // A value that does not parse matches none of the branches and falls through to the
        // failure below. When --program is repeated, the last one wins.
        if (option == "--program" && std::sscanf(value.c_str(), "%d", &program) == 1) continue;
        if (option == "--set" && std::sscanf(value.c_str(), "%d=%f", &index, &number) == 2) {
            settings.push_back({index, number});
            continue;
        }
        if (option == "--click" && std::sscanf(value.c_str(), "%d,%d", &x, &y) == 2) {
            clicks.push_back(CPoint(x, y));
            continue;
        }
        if (option == "--audio") {
            audioPath = value;
            continue;
        }
        return fail("cannot read " + option + " " + value);
    }

    setResourceModule(plugin->bitmaps);
    InProcessHost host(plugin->create);
    // The program goes first, so that one which loads its own values cannot overwrite those given
    // with --set.
    if (program >= 0) host.dispatch(effSetProgram, 0, program);
    for (const auto& setting : settings) host.effect().setParameter(setting.first, setting.second);

    std::vector<float> left, right;
    float sampleRate = 44100.0f;
    if (!audioPath.empty() && !readSound(audioPath, left, right, sampleRate))
        return fail(audioPath + ": cannot be read");
    // The rate and block size are given before effMainsChanged switches the effect on, as VST
    // hosts do. Without a sound file the rate stays 44100.
    host.dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    host.dispatch(effSetBlockSize, 0, kBlockFrames);
    host.dispatch(effMainsChanged, 0, 1);

    // Declared after host and so destroyed before it: the editor closes while the effect still
    // exists.
    EditorSession session(host);
    const size_t chunk = static_cast<size_t>(kBlockFrames) * kBlocksPerIdle;
    // One second at 44100 Hz makes 28 full chunks and a last one of 1092 frames; with no sound the
    // loop does not run.
    for (size_t start = 0; start < left.size(); start += chunk) {
        const size_t end = std::min(left.size(), start + chunk);
        host.process(std::vector<float>(left.begin() + start, left.begin() + end),
                     std::vector<float>(right.begin() + start, right.begin() + end), kBlockFrames);
        // Idling between chunks gives the editor its turn during the sound, as in a playing host,
        // rather than only after it.
        session.idle();
    }
    for (const CPoint& where : clicks) {
        session.window().click(where, kLButton);
        // Each click is followed by an idle, so the next one meets an editor that has had time to
        // respond.
        session.idle();
    }
    session.idle();

    std::string error;
    if (!writePng(outPath, session.screen(), error)) return fail(error);
    return 0;
}
