/*
 * Registers two cases per library, one driving the VST 2 library and one the CLAP plug-in, so that
 * their figures stand next to each other in the output. Both bodies load the plug-in and fill
 * buffers of the same content before the benchmark loop, which leaves only the process calls to be
 * timed. Registration only stores the bodies; they run later, when the benchmark library is told
 * to run its cases.
 */
#include "benchmarks/clap_benchmark.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchmarks/benchmark_plugins.h"
#include "host/clap_plugin.h"

const char* const kClapCaseSuffix = " CLAP/process";
const char* const kVst2CaseSuffix = " VST 2/processReplacing";

namespace {

constexpr int kFrames = 512;
const char* const kLibraries[] = {"Kiv_Lumaphase", "Kiv_Spatiora", "Kiv_Balvetta", "Kiv_Dualmira"};

// The plug-in's process called as a host calls it: the buffers of its one stereo port and
// empty event lists, the plug-in active and processing.
void clapProcess(benchmark::State& state, const std::string& library) {
    std::string error;
    auto hosted = ClapHostedPlugin::load(std::string(KIV_DIST_DIR) + "/clap/" + library + ".clap",
                                         HostSettings(), error);
    if (!hosted) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    hosted->resume();
    const clap_plugin* plugin = hosted->plugin();
    BenchmarkBuffers buffers(kFrames);
    // Empty braces zero the fields not set below, so the 64-bit sample pointers stay null and the
    // 32-bit ones are the buffers in use.
    clap_audio_buffer input = {}, output = {};
    input.data32 = buffers.inputs();
    input.channel_count = 2;
    output.data32 = buffers.outputs();
    output.channel_count = 2;
    clap_input_events in = {};
    // A lambda without captures converts to the plain function pointer that the C interface
    // expects. With a size of 0 there is no valid index to ask get for.
    in.size = [](const clap_input_events*) -> uint32_t { return 0; };
    in.get = [](const clap_input_events*, uint32_t) -> const clap_event_header* { return nullptr; };
    clap_output_events out = {};
    // Reports each event as accepted and drops it, so the plug-in never sees a full queue.
    out.try_push = [](const clap_output_events*, const clap_event_header*) { return true; };
    clap_process process = {};
    process.frames_count = kFrames;
    process.audio_inputs = &input;
    process.audio_outputs = &output;
    process.audio_inputs_count = 1;
    process.audio_outputs_count = 1;
    process.in_events = &in;
    process.out_events = &out;
    for (auto _ : state) {
        plugin->process(plugin, &process);
        // Successive blocks begin at 0, 512, 1024 and so on, as on a running transport, rather
        // than repeating one moment.
        process.steady_time += kFrames;
        benchmark::ClobberMemory();
    }
    // Items are frames, so the rate reported is frames per second.
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void vst2Process(benchmark::State& state, const std::string& library) {
    std::unique_ptr<PluginHost> host = loadStartedPlugin(library);
    BenchmarkBuffers buffers(kFrames);
    for (auto _ : state) {
        host->processReplacing(buffers.inputs(), buffers.outputs(), kFrames);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

}  // namespace

void registerClapBenchmarks() {
    const std::string size = "/" + std::to_string(kFrames);
    for (const char* library : kLibraries) {
        // The lambdas below copy this string, because they run after this loop and its locals are
        // gone.
        const std::string name = library;
        benchmark::RegisterBenchmark((name + kVst2CaseSuffix + size).c_str(),
                                     [name](benchmark::State& state) { vst2Process(state, name); })
            ->Unit(benchmark::kNanosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->MinTime(0.05);
        benchmark::RegisterBenchmark((name + kClapCaseSuffix + size).c_str(),
                                     [name](benchmark::State& state) { clapProcess(state, name); })
            ->Unit(benchmark::kNanosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->MinTime(0.05);
    }
}
