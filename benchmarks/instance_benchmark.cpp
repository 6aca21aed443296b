/*
 * Measures an instance in two ways: a registered benchmark times creating and releasing one, and a
 * separate printout compares the process's memory before and after making many. Both keep one
 * extra instance alive throughout, so that loading the library and whatever the instances share
 * stay out of the per-instance figures.
 */
#include "benchmarks/instance_benchmark.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "benchmarks/benchmark_plugins.h"

namespace {

const char* const libraries[] = {"Kiv_Lumaphase", "Kiv_Spatiora", "Kiv_Balvetta", "Kiv_Dualmira"};

// Instances made at once for the memory figure, so that page granularity averages out.
constexpr int kMeasuredInstances = 200;

void createInstance(benchmark::State& state, const std::string& library) {
    // One instance holds the library, so each round measures the instance alone.
    std::unique_ptr<PluginHost> resident = loadStartedPlugin(library);
    const std::string path = pluginLibraryPath(library);
    std::string error;
    for (auto _ : state) {
        // The host is destroyed at the end of each round, so its release is timed with its
        // creation. It is loaded but not started, unlike the resident one.
        std::unique_ptr<PluginHost> host = PluginHost::load(path, HostSettings(), error);
        benchmark::DoNotOptimize(host.get());
    }
}

// Allocated bytes, those that malloc placed in mappings of their own included.
size_t heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The first two fields of statm count pages, total and resident, hence the page size: 1000
// resident pages of 4096 bytes give 4096000. If the file cannot be read, the result is 0.
long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

void registerInstanceBenchmarks() {
    for (const char* library : libraries)
        benchmark::RegisterBenchmark(
            (std::string("instance creation and release ") + library).c_str(),
            [library](benchmark::State& state) { createInstance(state, library); })
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
}

void printInstanceMemory() {
    std::printf(
        "\nMemory per instance, editor closed, beyond the loaded library (%d instances);\n"
        "the first instance also holds what all share (the decoded bitmaps)\n",
        kMeasuredInstances);
    for (const char* library : libraries) {
        const size_t heapBeforeFirst = heapBytes();
        // Counted from before the library is loaded, so this figure includes what loading itself
        // allocates.
        std::unique_ptr<PluginHost> resident = loadStartedPlugin(library);
        const size_t heapFirst = heapBytes() - heapBeforeFirst;
        std::vector<std::unique_ptr<PluginHost>> instances;
        // Reserving before the baselines are read keeps the vector's own array out of the heap
        // figure and avoids reallocation while instances are added.
        instances.reserve(kMeasuredInstances);
        const long residentBefore = residentBytes();
        const size_t heapBefore = heapBytes();
        for (int i = 0; i < kMeasuredInstances; ++i)
            instances.push_back(loadStartedPlugin(library));
        const size_t heapAfter = heapBytes();
        const long residentAfter = residentBytes();
        // Differences are divided down to KiB per instance: a growth of 4096000 bytes over 200
        // instances prints as 20.0.
        std::printf("%-16s heap %8.1f KiB  resident %8.1f KiB  first instance heap %8.1f KiB\n",
                    library, (heapAfter - heapBefore) / 1024.0 / kMeasuredInstances,
                    (residentAfter - residentBefore) / 1024.0 / kMeasuredInstances,
                    heapFirst / 1024.0);
    }
}
