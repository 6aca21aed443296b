/*
 * Times each plug-in path in a table at several block sizes, through both processing calls, beside
 * a plain copy that serves as the yardstick. Each body loads its plug-in, applies the table's
 * settings and makes its buffers before the loop, so only the calls inside it are timed. The
 * analyser's editor idle is a case of its own, because it must process a block between idles
 * without counting it.
 */
#include "benchmarks/processing_benchmark.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "benchmarks/benchmark_plugins.h"

// The extern declarations in the header let other files link to these constants; a const at this
// scope would otherwise be local to the file.
const int kBenchmarkBlockSizes[3] = {32, 512, 4096};
const char* const kCopyCaseName = "stereo copy";
const char* const kAnalyserIdleCaseName = "Kiv_Lumaphase editor idle, full goniometer redraw";

namespace {

struct ParameterSetting {
    int index;
    float value;
};

// One way of running a plug-in: its library, the parameters that select the path, and
// whether its editor is open (on the headless window: the host gives no parent).
struct ProcessingCase {
    const char* name;
    const char* library;
    ParameterSetting settings[2];
    // Only this many settings are applied. The unused entries are zero and would otherwise set
    // parameter 0 to 0.
    int settingCount;
    bool editorOpen = false;
};

// Indices: enhancer process 3, mode 5; controller process 5; M-S process 3.
const ProcessingCase processingCases[] = {
    {"Kiv_Lumaphase editor closed", "Kiv_Lumaphase", {}, 0},
    {"Kiv_Lumaphase editor open", "Kiv_Lumaphase", {}, 0, true},
    {"Kiv_Spatiora mode 1", "Kiv_Spatiora", {{5, 0.0f}}, 1},
    {"Kiv_Spatiora mode 2", "Kiv_Spatiora", {{5, 1.0f}}, 1},
    {"Kiv_Spatiora mode 3", "Kiv_Spatiora", {{5, 2.0f}}, 1},
    {"Kiv_Spatiora bypass", "Kiv_Spatiora", {{3, 0.0f}}, 1},
    {"Kiv_Balvetta", "Kiv_Balvetta", {}, 0},
    {"Kiv_Balvetta bypass", "Kiv_Balvetta", {{5, 0.0f}}, 1},
    {"Kiv_Dualmira", "Kiv_Dualmira", {}, 0},
    {"Kiv_Dualmira process off", "Kiv_Dualmira", {{3, 0.0f}}, 1},
};

// Moves the same number of samples as a plug-in with two inputs and two outputs, with no
// processing at all.
void stereoCopy(benchmark::State& state, int frames) {
    BenchmarkBuffers buffers(frames);
    for (auto _ : state) {
        std::copy_n(buffers.inLeft.data(), frames, buffers.outLeft.data());
        std::copy_n(buffers.inRight.data(), frames, buffers.outRight.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

// Parameters are set before the editor opens, and the editor stays open for the whole loop, so the
// cost measured includes whatever processing does for an open editor.
void runCase(benchmark::State& state, const ProcessingCase& c, bool replacing, int frames) {
    std::unique_ptr<PluginHost> host = loadStartedPlugin(c.library);
    for (int i = 0; i < c.settingCount; ++i)
        host->setParameter(c.settings[i].index, c.settings[i].value);
    if (c.editorOpen) host->dispatch(effEditOpen);
    BenchmarkBuffers buffers(frames);
    for (auto _ : state) {
        if (replacing)
            host->processReplacing(buffers.inputs(), buffers.outputs(), frames);
        else
            host->process(buffers.inputs(), buffers.outputs(), frames);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
    // Closed while the host still exists, since the host is released on return.
    if (c.editorOpen) host->dispatch(effEditClose);
}

// The host's editor idle after each block of 512 frames: the goniometer has a new trace and
// both meters new values, so the idle redraws them all. Only the idle is timed.
void analyserEditorIdle(benchmark::State& state) {
    std::unique_ptr<PluginHost> host = loadStartedPlugin("Kiv_Lumaphase");
    host->dispatch(effEditOpen);
    // A first idle outside the loop keeps any work done only once after opening out of the figure.
    host->dispatch(effEditIdle);
    BenchmarkBuffers buffers(512);
    for (auto _ : state) {
        // The clock stops while the block is processed, which gives the next idle something new to
        // draw.
        state.PauseTiming();
        host->processReplacing(buffers.inputs(), buffers.outputs(), 512);
        state.ResumeTiming();
        host->dispatch(effEditIdle);
    }
    host->dispatch(effEditClose);
}

// The minimum time of 0.05 seconds holds for each of the five repetitions, and only their
// aggregates, such as mean and median, are printed.
void configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);
}

}  // namespace

void registerProcessingBenchmarks() {
    benchmark::RegisterBenchmark(kAnalyserIdleCaseName, analyserEditorIdle)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    // Each size yields one copy case and two cases for each of the ten table rows, 21 in all, so
    // three sizes make 63 beside the idle case.
    for (int frames : kBenchmarkBlockSizes) {
        const std::string size = "/" + std::to_string(frames);
        configure(benchmark::RegisterBenchmark(
            (kCopyCaseName + size).c_str(),
            [frames](benchmark::State& state) { stereoCopy(state, frames); }));
        for (const ProcessingCase& c : processingCases)
            for (bool replacing : {true, false}) {
                // For example "Kiv_Spatiora bypass/process/512".
                const std::string name =
                    std::string(c.name) + (replacing ? "/processReplacing" : "/process") + size;
                // The table row is captured by reference because the table is static; replacing
                // and frames are loop variables, gone by the time the case runs, and must be
                // copied.
                configure(benchmark::RegisterBenchmark(
                    name.c_str(), [&c, replacing, frames](benchmark::State& state) {
                        runCase(state, c, replacing, frames);
                    }));
            }
    }
}
