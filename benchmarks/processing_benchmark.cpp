#include "benchmarks/processing_benchmark.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "benchmarks/benchmark_plugins.h"

const int kBenchmarkBlockSizes[3] = {32, 512, 4096};
const char* const kCopyCaseName = "stereo copy";

namespace {

struct ParameterSetting {
    int index;
    float value;
};

// One way of running a plug-in: its library and the parameters that select the path.
struct ProcessingCase {
    const char* name;
    const char* library;
    ParameterSetting settings[2];
    int settingCount;
};

// Indices: enhancer process 3, mode 5; controller process 5; M-S process 3.
const ProcessingCase processingCases[] = {
    {"Kiv_Lumaphase editor closed", "Kiv_Lumaphase", {}, 0},
    {"Kiv_Spatiora mode 1", "Kiv_Spatiora", {{5, 0.0f}}, 1},
    {"Kiv_Spatiora mode 2", "Kiv_Spatiora", {{5, 1.0f}}, 1},
    {"Kiv_Spatiora mode 3", "Kiv_Spatiora", {{5, 2.0f}}, 1},
    {"Kiv_Spatiora bypass", "Kiv_Spatiora", {{3, 0.0f}}, 1},
    {"Kiv_Balvetta", "Kiv_Balvetta", {}, 0},
    {"Kiv_Balvetta bypass", "Kiv_Balvetta", {{5, 0.0f}}, 1},
    {"Kiv_Dualmira", "Kiv_Dualmira", {}, 0},
    {"Kiv_Dualmira process off", "Kiv_Dualmira", {{3, 0.0f}}, 1},
};

void stereoCopy(benchmark::State& state, int frames) {
    BenchmarkBuffers buffers(frames);
    for (auto _ : state) {
        std::copy_n(buffers.inLeft.data(), frames, buffers.outLeft.data());
        std::copy_n(buffers.inRight.data(), frames, buffers.outRight.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

void runCase(benchmark::State& state, const ProcessingCase& c, bool replacing, int frames) {
    std::unique_ptr<PluginHost> host = loadStartedPlugin(c.library);
    for (int i = 0; i < c.settingCount; ++i)
        host->setParameter(c.settings[i].index, c.settings[i].value);
    BenchmarkBuffers buffers(frames);
    for (auto _ : state) {
        if (replacing)
            host->processReplacing(buffers.inputs(), buffers.outputs(), frames);
        else
            host->process(buffers.inputs(), buffers.outputs(), frames);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

void configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);
}

}  // namespace

void registerProcessingBenchmarks() {
    for (int frames : kBenchmarkBlockSizes) {
        const std::string size = "/" + std::to_string(frames);
        configure(benchmark::RegisterBenchmark(
            (kCopyCaseName + size).c_str(),
            [frames](benchmark::State& state) { stereoCopy(state, frames); }));
        for (const ProcessingCase& c : processingCases)
            for (bool replacing : {true, false}) {
                const std::string name =
                    std::string(c.name) + (replacing ? "/processReplacing" : "/process") + size;
                configure(benchmark::RegisterBenchmark(
                    name.c_str(), [&c, replacing, frames](benchmark::State& state) {
                        runCase(state, c, replacing, frames);
                    }));
            }
    }
}
