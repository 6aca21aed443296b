// kivhost snapshot: a picture of a plug-in's editor as it shows in a real window (an X
// window, or a window of the desktop on Windows), after a program, settings, sound played
// through it and presses; prints the automation the presses sent. Without an X display it
// starts an Xvfb of its own for the picture.
#include <algorithm>
#include <cstdio>

#include "host/commands.h"
#include "host/editor_options.h"
#include "host/editor_window.h"
#ifndef KIV_HOST_WIN32
#include "host/xvfb_server.h"
#endif

namespace {

constexpr int kBlockFrames = 512;
constexpr int kBlocksPerIdle = 3;  // a host idles its editors about 30 times a second

}  // namespace

int snapshotCommand(const Arguments& arguments) {
    EditorOptions options;
    std::string error;
    if (!parseEditorOptions(arguments, true, options, error)) return fail(error);
    StereoSound sound;
    if (!options.audio.empty() && !readStereoSound(options.audio, sound, error)) return fail(error);
    if (options.at >= 0.0f) {
        const size_t frames = static_cast<size_t>(options.at * sound.sampleRate);
        sound.left.resize(std::min(frames, sound.left.size()));
        sound.right.resize(sound.left.size());
    }

#ifndef KIV_HOST_WIN32
    std::unique_ptr<XvfbServer> server;
    if (!ensureDisplay(server, error)) return fail(error);
#endif
    auto host = loadForEditor(options, sound.sampleRate, kBlockFrames, error);
    if (!host) return fail(error);
    RgbImage picture;
    {
        auto window = EditorWindow::open(*host, "kivhost snapshot", error);
        if (!window) return fail(options.plugin + ": " + error);
        std::vector<float> inLeft(kBlockFrames), inRight(kBlockFrames);
        std::vector<float> outLeft(kBlockFrames), outRight(kBlockFrames);
        float* inputs[] = {inLeft.data(), inRight.data()};
        float* outputs[] = {outLeft.data(), outRight.data()};
        int blocks = 0;
        for (size_t start = 0; start < sound.left.size(); start += kBlockFrames) {
            const size_t frames = std::min<size_t>(kBlockFrames, sound.left.size() - start);
            std::copy_n(sound.left.begin() + start, frames, inLeft.begin());
            std::copy_n(sound.right.begin() + start, frames, inRight.begin());
            host->process(inputs, outputs, static_cast<int>(frames));
            if (++blocks % kBlocksPerIdle == 0) window->idle();
        }
        window->idle();
        for (const auto& where : options.clicks) {
            window->click(where.first, where.second);
            window->idle();
        }
        window->idle();
        picture = window->picture();
    }
    host->suspend();
    if (!writePng(options.picture, picture, error)) return fail(error);
    for (const auto& change : host->automation())
        std::printf("automation: parameter %d = %g\n", change.index, change.value);
    return 0;
}
