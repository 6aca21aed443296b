// kivhost gui: a plug-in's editor in a window of its own until the window is closed, with
// a sound file looping through the plug-in in real time so that its meters move. The
// parameter changes made in the editor are printed as the host receives them.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "host/commands.h"
#include "host/editor_options.h"
#include "host/editor_window.h"

namespace {

constexpr int kBlockFrames = 512;
constexpr auto kIdlePeriod = std::chrono::milliseconds(30);

// Ctrl-C and a terminating signal close the editor like the window's close button.
volatile std::sig_atomic_t interrupted = 0;
void interrupt(int) {
    interrupted = 1;
}

// Plays the sound through the plug-in block by block at the pace of its rate, from the
// start again at its end, until stopped.
void play(PluginHost& host, const StereoSound& sound, const std::atomic<bool>& stop) {
    std::vector<float> inLeft(kBlockFrames), inRight(kBlockFrames);
    std::vector<float> outLeft(kBlockFrames), outRight(kBlockFrames);
    float* inputs[] = {inLeft.data(), inRight.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    const auto blockTime = std::chrono::duration<double>(kBlockFrames / sound.sampleRate);
    auto due = std::chrono::steady_clock::now();
    size_t position = 0;
    while (!stop.load(std::memory_order_relaxed)) {
        for (int i = 0; i < kBlockFrames; ++i) {
            inLeft[i] = sound.left[position];
            inRight[i] = sound.right[position];
            if (++position == sound.left.size()) position = 0;
        }
        host.processReplacing(inputs, outputs, kBlockFrames);
        due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(blockTime);
        std::this_thread::sleep_until(due);
    }
}

}  // namespace

int guiCommand(const Arguments& arguments) {
    EditorOptions options;
    std::string error;
    if (!parseEditorOptions(arguments, false, options, error)) return fail(error);
    StereoSound sound;
    if (!options.audio.empty() && !readStereoSound(options.audio, sound, error)) return fail(error);
    if (!options.audio.empty() && sound.left.empty()) return fail(options.audio + ": is empty");
    auto host = loadForEditor(options, sound.sampleRate, kBlockFrames, error);
    if (!host) return fail(error);
    char name[kVstMaxEffectNameLen + 1] = {};
    host->dispatch(effGetEffectName, 0, 0, name);
    auto window = EditorWindow::open(*host, name[0] ? name : options.plugin, error);
    if (!window) return fail(options.plugin + ": " + error);

    std::atomic<bool> stop{false};
    std::thread audio;
    if (!sound.left.empty())
        audio = std::thread(play, std::ref(*host), std::cref(sound), std::cref(stop));
    std::signal(SIGINT, interrupt);
    std::signal(SIGTERM, interrupt);
    size_t printed = 0;
    while (!window->closeRequested() && !interrupted) {
        window->idle();
        const auto& automation = host->automation();
        for (; printed < automation.size(); ++printed)
            std::printf("automation: parameter %d = %g\n", automation[printed].index,
                        automation[printed].value);
        std::fflush(stdout);
        std::this_thread::sleep_for(kIdlePeriod);
    }
    window.reset();
    stop = true;
    if (audio.joinable()) audio.join();
    host->suspend();
    return 0;
}
