// The built plug-ins as the benchmarks load them: through their libraries' entry points,
// as a host does, with the settings of a host running at 44100 Hz in blocks of 512.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/plugin_host.h"

// The path of a built plug-in library ("Kiv_Spatiora").
std::string pluginLibraryPath(const std::string& library);

// Loads and starts a plug-in; stops the program with a message when it cannot.
std::unique_ptr<PluginHost> loadStartedPlugin(const std::string& library);

// Two channels of test audio, mid and side of varying level, and two output channels.
struct BenchmarkBuffers {
    explicit BenchmarkBuffers(int frames);
    float** inputs() { return inputPointers; }
    float** outputs() { return outputPointers; }

    int frames;
    std::vector<float> inLeft, inRight, outLeft, outRight;
    float* inputPointers[2];
    float* outputPointers[2];
};
