// Loading the built plug-ins as a host does, for tests.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "host/hosted_plugin.h"
#include "host/plugin_host.h"

// The built library of a plug-in ("Kiv_Balvetta") in the deliverables folder.
std::string pluginPath(const std::string& library);
std::string kivhostPath();

// Loads a built plug-in through its entry point; a failure is reported to the test.
std::unique_ptr<PluginHost> loadPlugin(const std::string& library,
                                       const HostSettings& settings = HostSettings());
// Loads a plug-in as kivhost's commands do, prepared and resumed: a built plug-in by its
// library's name, or any plug-in kivhost takes by its path or URI.
std::unique_ptr<HostedPlugin> loadHosted(const std::string& plugin,
                                         const HostSettings& settings = HostSettings());

// Two channels of frames, as a host hands them to processReplacing.
struct StereoBuffer {
    explicit StereoBuffer(size_t frames) : left(frames), right(frames) {}
    float** channels() {
        pointers[0] = left.data();
        pointers[1] = right.data();
        return pointers;
    }
    std::vector<float> left, right;
    float* pointers[2];
};

// Runs consecutive blocks of the given lengths from start through the plug-in (process or
// processReplacing) and through a reference model of its loops, each into its own buffer.
template <class Model>
void runBlocks(PluginHost& host, Model& model, StereoBuffer& in, size_t& start,
               std::initializer_list<int> lengths, bool accumulate, StereoBuffer& out,
               StereoBuffer& expected) {
    for (int length : lengths) {
        float* inputs[] = {in.left.data() + start, in.right.data() + start};
        float* outputs[] = {out.left.data() + start, out.right.data() + start};
        if (accumulate)
            host.process(inputs, outputs, length);
        else
            host.processReplacing(inputs, outputs, length);
        model.run(inputs[0], inputs[1], expected.left.data() + start, expected.right.data() + start,
                  length);
        start += length;
    }
}

// The input through a plug-in set up with the settings (parameter index and value), in
// one block, at 44.1 kHz: what the settings mean to a listener.
StereoBuffer renderThrough(const std::string& library,
                           std::initializer_list<std::pair<int, float>> settings, StereoBuffer& in);

// Where an impulse on the left input comes back on the left output through a plug-in with
// the settings (0 where it does not within the frames).
size_t echoFrame(PluginHost& host, const std::vector<std::pair<int, float>>& settings,
                 size_t frames);

// A description turned into a test name: letters and digits kept, the rest '_'.
std::string testNameOf(const char* description);

// A deterministic test signal with mid and side content of varying level.
StereoBuffer testSignal(size_t frames, unsigned seed = 1);
