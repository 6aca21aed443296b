// kivhost gui: a plug-in's editor in a window of its own until the window is closed, with
// a sound file looping through the plug-in in real time so that its meters move. The
// parameter changes made in the editor are printed as the host receives them.
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#include "host/commands.h"
#include "host/editor_options.h"
#include "host/editor_window.h"

namespace {

constexpr int kBlockFrames = 512;
constexpr auto kIdlePeriod = std::chrono::milliseconds(30);

// Ctrl-C and the terminating signals close the editor like the window's close button; a
// second one ends the process at once, should closing hang.
const int closingSignals[] = {
    SIGINT, SIGTERM,
#ifdef SIGHUP
    SIGHUP, SIGQUIT, SIGPIPE,
#endif
};
volatile std::sig_atomic_t interrupted = 0;
void interrupt(int number) {
    interrupted = 1;
    for (int other : closingSignals)
        if (other != number) std::signal(other, SIG_DFL);
    std::signal(number, SIG_DFL);
}

// Tells the audio thread to stop, waking it from its wait for the next block's time.
class StopSignal {
  public:
    void raise() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopped = true;
        }
        changed.notify_all();
    }
    bool raised() {
        std::lock_guard<std::mutex> lock(mutex);
        return stopped;
    }
    // Waits until the time, or less when stopped; answers whether stopped.
    bool waitUntil(std::chrono::steady_clock::time_point due) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_until(lock, due, [this] { return stopped; });
        return stopped;
    }

  private:
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;
};

// Plays the sound through the plug-in block by block at the pace of its rate, from the
// start again at its end, until stopped; a block of a sound of a very low rate lasts long,
// and a stop ends the wait for it.
void play(HostedPlugin& host, const StereoSound& sound, StopSignal& stop) {
    std::vector<float> inLeft(kBlockFrames), inRight(kBlockFrames);
    std::vector<float> outLeft(kBlockFrames), outRight(kBlockFrames);
    float* inputs[] = {inLeft.data(), inRight.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    const auto blockTime = std::chrono::duration<double>(kBlockFrames / sound.sampleRate);
    auto due = std::chrono::steady_clock::now();
    size_t position = 0;
    while (!stop.raised()) {
        for (int i = 0; i < kBlockFrames; ++i) {
            inLeft[i] = sound.left[position];
            inRight[i] = sound.right[position];
            if (++position == sound.left.size()) position = 0;
        }
        host.process(inputs, outputs, kBlockFrames);
        due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(blockTime);
        if (stop.waitUntil(due)) break;
    }
}

}  // namespace

int guiCommand(const Arguments& arguments) {
    EditorOptions options;
    std::string error;
    if (!parseEditorOptions(arguments, false, options, error)) return fail(error);
    // From the start, so that a signal while the window opens closes it too.
    for (int number : closingSignals) std::signal(number, interrupt);
    StereoSound sound;
    if (!options.audio.empty() && !readStereoSound(options.audio, sound, error)) return fail(error);
    if (!options.audio.empty() && sound.left.empty()) return fail(options.audio + ": is empty");
    auto host = loadForEditor(options, sound.sampleRate, kBlockFrames, error);
    if (!host) return fail(error);
    const std::string name = host->effectName();
    auto window = EditorWindow::open(*host, name.empty() ? options.plugin : name, error);
    if (!window) return fail(options.plugin + ": " + error);

    StopSignal stop;
    std::thread audio;
    if (!sound.left.empty())
        audio = std::thread(play, std::ref(*host), std::cref(sound), std::ref(stop));
    size_t printed = 0;
    while (!window->closeRequested() && !interrupted) {
        window->idle();
        const auto automation = host->automation();
        for (; printed < automation.size(); ++printed)
            std::printf("automation: parameter %d = %g\n", automation[printed].index,
                        automation[printed].value);
        std::fflush(stdout);
        std::this_thread::sleep_for(kIdlePeriod);
    }
    // The window ends when it was closed, when another client destroyed it, or on a signal.
    window.reset();
    stop.raise();
    if (audio.joinable()) audio.join();
    host->suspend();
    return 0;
}
