/*
 * Gives the benchmarks a started plug-in and stereo buffers whose input repeats from run to run,
 * so that cases can be compared on the same audio.
 */
#include "benchmarks/benchmark_plugins.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

std::string pluginLibraryPath(const std::string& library) {
    return std::string(KIV_DIST_DIR) + "/" + library + ".so";
}

std::unique_ptr<PluginHost> loadStartedPlugin(const std::string& library) {
    std::string error;
    std::unique_ptr<PluginHost> host =
        PluginHost::load(pluginLibraryPath(library), HostSettings(), error);
    if (!host) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    host->start(44100.0f, 512);
    return host;
}

BenchmarkBuffers::BenchmarkBuffers(int frameCount)
    : frames(frameCount),
      inLeft(frameCount),
      inRight(frameCount),
      outLeft(frameCount),
      outRight(frameCount) {
    // A fixed seed gives buffers of one length the same samples each time they are made.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (int i = 0; i < frames; ++i) {
        const float mid = static_cast<float>(0.5 * std::sin(i * 0.031));
        const float side = 0.3f * noise(random);
        // Mid stays within 0.5 and side within 0.3, so no sample passes 0.8: mid 0.5 with side
        // -0.3 gives left 0.2 and right 0.8.
        inLeft[i] = mid + side;
        inRight[i] = mid - side;
    }
    // These point into this object's own vectors, so resizing a vector later would leave its
    // pointer stale.
    inputPointers[0] = inLeft.data();
    inputPointers[1] = inRight.data();
    outputPointers[0] = outLeft.data();
    outputPointers[1] = outRight.data();
}
