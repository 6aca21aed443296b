/*
 * Registers one case for each pairing of an interface with a library. A case builds the
 * interface's block through its maker, loads the VST 2 library beside it and runs both over the
 * same buffers in alternating batches. It measures the time itself and hands it to the benchmark
 * library, which works only because configure turns manual timing on.
 */
#include "benchmarks/interface_benchmark.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchmarks/benchmark_plugins.h"
#include "benchmarks/interface_block.h"

const char* const kInterfaceCasePrefix = "interface: ";

namespace {

const char* const libraries[] = {"Kiv_Lumaphase", "Kiv_Spatiora", "Kiv_Balvetta", "Kiv_Dualmira"};

// Times a block of the interface against a block of the VST 2 library, alternating in
// batches so that whatever else the machine does weighs on both alike: the time reported is
// the interface's, the counter "ratio" its cost against VST 2 processReplacing.
void againstVst2(benchmark::State& state, const char* library,
                 std::unique_ptr<InterfaceBlock> (*make)(const std::string&, BenchmarkBuffers&,
                                                         std::string&)) {
    // Sixteen blocks between clock readings make the cost of reading the clock small beside the
    // work measured.
    constexpr int kBatch = 16;
    using Clock = std::chrono::steady_clock;
    // Declared before the block, and so destroyed after it, because the block keeps pointers into
    // these buffers.
    BenchmarkBuffers buffers(kInterfaceBlockSize);
    std::string error;
    std::unique_ptr<InterfaceBlock> block = make(library, buffers, error);
    // A maker's failure ends this case alone and the remaining cases still run, whereas
    // loadStartedPlugin ends the program.
    if (!block) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<PluginHost> vst2 = loadStartedPlugin(library);
    Clock::duration vst2Time{}, interfaceTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            vst2->processReplacing(buffers.inputs(), buffers.outputs(), kInterfaceBlockSize);
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) block->run();
        const auto end = Clock::now();
        benchmark::ClobberMemory();
        vst2Time += middle - start;
        interfaceTime += end - middle;
        // Reported per block, not per batch: a batch of 32 microseconds counts as 2. The items set
        // below match this, with one block of frames per iteration.
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count() / kBatch);
    }
    state.SetItemsProcessed(state.iterations() * kInterfaceBlockSize);
    // Taken from the totals of all iterations, so 120 ms against 100 ms gives 1.2, and above 1 the
    // interface costs more. The lower bound of 1 tick prevents a division by zero.
    state.counters["ratio"] = static_cast<double>(interfaceTime.count()) /
                              static_cast<double>(std::max<Clock::rep>(1, vst2Time.count()));
}

// The interfaces beside VST 2, each with the block its host calls.
const struct {
    const char* way;  // as the case names it
    std::unique_ptr<InterfaceBlock> (*make)(const std::string&, BenchmarkBuffers&, std::string&);
} ways[] = {
    {"LV2 run", makeLv2Block},
    {"VST 3 process", makeVst3Block},
    {"CLAP process", makeClapBlock},
};

// With manual time, the minimum time too is reckoned from the interface's share alone, so a case
// really runs for longer than that.
void configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kNanosecond)
        ->UseManualTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->MinTime(0.05);
}

// For example "interface: Kiv_Spatiora LV2 run/512".
std::string caseName(const char* library, const char* way) {
    return std::string(kInterfaceCasePrefix) + library + " " + way + "/" +
           std::to_string(kInterfaceBlockSize);
}

}  // namespace

void registerInterfaceBenchmarks() {
    // The lambda may hold a reference to way because the table lives as long as the program;
    // library is copied as a pointer to a string literal.
    for (const auto& way : ways)
        for (const char* library : libraries)
            configure(benchmark::RegisterBenchmark(caseName(library, way.way).c_str(),
                                                   [library, &way](benchmark::State& state) {
                                                       againstVst2(state, library, way.make);
                                                   }));
}
