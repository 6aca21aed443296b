#include "benchmarks/interface_benchmark.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <lv2/core/lv2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchmarks/benchmark_plugins.h"

const char* const kInterfaceCasePrefix = "interface: ";

namespace {

const char* const libraries[] = {"Kiv_Lumaphase", "Kiv_Spatiora", "Kiv_Balvetta", "Kiv_Dualmira"};

// Times a block of the interface against a block of the VST 2 library, alternating in
// batches so that whatever else the machine does weighs on both alike: the time reported is
// the interface's, the counter "ratio" its cost against VST 2 processReplacing.
template <class Block>
void againstVst2(benchmark::State& state, const char* library, Block interfaceBlock) {
    constexpr int kBatch = 16;
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<PluginHost> vst2 = loadStartedPlugin(library);
    BenchmarkBuffers buffers(kInterfaceBlockSize);
    Clock::duration vst2Time{}, interfaceTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            vst2->processReplacing(buffers.inputs(), buffers.outputs(), kInterfaceBlockSize);
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) interfaceBlock();
        const auto end = Clock::now();
        benchmark::ClobberMemory();
        vst2Time += middle - start;
        interfaceTime += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count() / kBatch);
    }
    state.SetItemsProcessed(state.iterations() * kInterfaceBlockSize);
    state.counters["ratio"] = static_cast<double>(interfaceTime.count()) /
                              static_cast<double>(std::max<Clock::rep>(1, vst2Time.count()));
}

// The bundle's binary called as an LV2 host calls it: controls at the VST 2 library's
// values after loading, handed over by run() before each block.
void lv2Case(benchmark::State& state, const char* library) {
    const std::string binary =
        std::string(KIV_DIST_DIR) + "/lv2/" + library + ".lv2/" + library + ".so";
    void* handle = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry =
        handle
            ? reinterpret_cast<const LV2_Descriptor* (*)(uint32_t)>(dlsym(handle, "lv2_descriptor"))
            : nullptr;
    const LV2_Descriptor* plugin = entry ? entry(0) : nullptr;
    LV2_Handle instance = plugin ? plugin->instantiate(plugin, 44100.0, "", nullptr) : nullptr;
    if (!instance) {
        state.SkipWithError(("cannot instantiate " + binary).c_str());
        return;
    }
    std::unique_ptr<PluginHost> vst2 = loadStartedPlugin(library);
    std::vector<float> controls(static_cast<size_t>(vst2->effect()->numParams));
    for (size_t i = 0; i < controls.size(); ++i)
        controls[i] = vst2->getParameter(static_cast<VstInt32>(i));
    BenchmarkBuffers buffers(kInterfaceBlockSize);
    plugin->connect_port(instance, 0, buffers.inLeft.data());
    plugin->connect_port(instance, 1, buffers.inRight.data());
    plugin->connect_port(instance, 2, buffers.outLeft.data());
    plugin->connect_port(instance, 3, buffers.outRight.data());
    for (size_t i = 0; i < controls.size(); ++i)
        plugin->connect_port(instance, static_cast<uint32_t>(4 + i), &controls[i]);
    plugin->activate(instance);
    againstVst2(state, library, [&] { plugin->run(instance, kInterfaceBlockSize); });
    plugin->deactivate(instance);
    plugin->cleanup(instance);
    dlclose(handle);
}

void configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kNanosecond)
        ->UseManualTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->MinTime(0.05);
}

std::string caseName(const char* library, const char* way) {
    return std::string(kInterfaceCasePrefix) + library + " " + way + "/" +
           std::to_string(kInterfaceBlockSize);
}

}  // namespace

void registerInterfaceBenchmarks() {
    for (const char* library : libraries) {
        configure(benchmark::RegisterBenchmark(
            caseName(library, "LV2 run").c_str(),
            [library](benchmark::State& state) { lv2Case(state, library); }));
    }
}
