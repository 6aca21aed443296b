/*
 * Times the same plug-in through its VST 3 and VST 2 interfaces inside one benchmark and reports
 * both costs per frame and their ratio as counters. Registration makes one benchmark per row of
 * the case table; running it loads both builds, applies the row's parameter to each and then
 * alternates timed turns over shared buffers. The VST 3 side is wrapped in an object whose
 * constructor takes the component up to processing and whose destructor takes it down again. A
 * plug-in that cannot be set up ends the whole program.
 */
#include "benchmarks/vst3_benchmark.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "benchmarks/benchmark_plugins.h"
#include "host/vst3_host_objects.h"
#include "host/vst3_module.h"

using namespace vst3;

// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise be private to its source file.
const char* const kVst3CasePrefix = "VST 3 against VST 2: ";
const char* const kVst2Counter = "vst2_ns_per_frame";
const char* const kVst3Counter = "vst3_ns_per_frame";
const char* const kRatioCounter = "ratio";

namespace {

std::string bundlePath(const std::string& library) {
    return std::string(KIV_DIST_DIR) + "/vst3/" + library + ".vst3";
}

// Stops the program with a message, as loadStartedPlugin does for the VST 2 libraries.
void require(bool condition, const std::string& what) {
    // exit does not unwind the stack, so a Vst3Instance that fails half way through its
    // constructor never reaches its destructor, which relies on both pointers being set.
    if (condition) return;
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

// One instance made, set up for 44.1 kHz in blocks of 512 and processing, as a host runs it.
class Vst3Instance {
  public:
    explicit Vst3Instance(const std::string& library) {
        std::string error;
        module = Vst3Module::load(bundlePath(library), error);
        require(module != nullptr, error);
        PClassInfo info{};
        require(module->factory()->getClassInfo(0, &info) == kResultOk, library + ": no class");
        void* made = nullptr;
        // The result is judged by the pointer: made stays null if nothing was created, and the
        // check below tests it before calling initialize.
        module->factory()->createInstance(info.cid, IComponent::iid.bytes, &made);
        component = static_cast<IComponent*>(made);
        require(component && component->initialize(&context) == kResultOk,
                library + ": no component");
        // Cleared so that a refused query shows as null rather than as the old component pointer.
        // A successful query adds a reference of its own, which is why the destructor releases
        // processor and component separately.
        made = nullptr;
        component->queryInterface(IAudioProcessor::iid.bytes, &made);
        processor = static_cast<IAudioProcessor*>(made);
        require(processor != nullptr, library + ": no processor");
        SpeakerArrangement in = kStereo, out = kStereo;
        processor->setBusArrangements(&in, 1, &out, 1);
        ProcessSetup setup{kRealtime, kSample32, 512, 44100.0};
        require(processor->setupProcessing(&setup) == kResultOk, library + ": no setup");
        // Activation comes after setupProcessing and before setProcessing; the destructor undoes
        // the two in reverse order.
        component->setActive(true);
        processor->setProcessing(true);
        prepareData();
    }
    ~Vst3Instance() {
        processor->setProcessing(false);
        component->setActive(false);
        processor->release();
        component->terminate();
        component->release();
    }

    // Sets a parameter through the block's changes, as a host does.
    void set(ParamID id, ParamValue value, BenchmarkBuffers& buffers) {
        // The change only reaches the plug-in with a processed block, so one is run at once,
        // outside the timed turns. Clearing afterwards leaves the list empty for the blocks that
        // are measured.
        changes.add(id, 0, value);
        run(buffers);
        changes.clear();
    }

    // A block as hosts hand it over: their process data and buses made once, the block's
    // frames and (empty) parameter changes each time.
    void run(BenchmarkBuffers& buffers) {
        in.channelBuffers32 = buffers.inputs();
        out.channelBuffers32 = buffers.outputs();
        // Must not exceed the 512 frames announced in setupProcessing.
        data.numSamples = buffers.frames;
        processor->process(&data);
    }

  private:
    // data keeps the addresses of in, out and changes, so the object must stay where it was built;
    // the unique_ptr member and the declared destructor already rule out copying and moving.
    void prepareData() {
        in.numChannels = out.numChannels = 2;
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        data.inputParameterChanges = &changes;
    }

    AudioBusBuffers in{}, out{};
    ProcessData data{};
    // The destructor body releases the component before any member is destroyed, so the module is
    // still loaded while those calls run.
    std::unique_ptr<Vst3Module> module;
    Vst3HostApplication context;
    Vst3ParameterChanges changes;
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
};

struct Vst3Case {
    const char* name;
    const char* library;
    // The same index serves as the VST 2 parameter number and the VST 3 ParamID. The values differ
    // in scale: mode 3 of Kiv_Spatiora is 2.0 for VST 2 and 1.0 for VST 3.
    int parameter;  // -1: none set
    float vst2Value;
    ParamValue vst3Value;
};

// The settings of the VST 2 cases (processing_benchmark.cpp), the enhancer's mode as its
// normalised value for VST 3.
const Vst3Case vst3Cases[] = {
    {"Kiv_Lumaphase editor closed", "Kiv_Lumaphase", -1, 0.0f, 0.0},
    {"Kiv_Spatiora mode 1", "Kiv_Spatiora", 5, 0.0f, 0.0},
    {"Kiv_Spatiora mode 3", "Kiv_Spatiora", 5, 2.0f, 1.0},
    {"Kiv_Balvetta", "Kiv_Balvetta", -1, 0.0f, 0.0},
    {"Kiv_Balvetta bypass", "Kiv_Balvetta", 5, 0.0f, 0.0},
    {"Kiv_Dualmira", "Kiv_Dualmira", -1, 0.0f, 0.0},
};

constexpr int kFrames = 512;
// Blocks of each interface per turn: enough that reading the clock costs next to nothing.
constexpr int kBlocksPerTurn = 16;

void runVst3Case(benchmark::State& state, const Vst3Case& c) {
    std::unique_ptr<PluginHost> vst2 = loadStartedPlugin(c.library);
    Vst3Instance vst3(c.library);
    BenchmarkBuffers buffers(kFrames);
    if (c.parameter >= 0) {
        vst2->setParameter(c.parameter, c.vst2Value);
        vst3.set(static_cast<ParamID>(c.parameter), c.vst3Value, buffers);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration vst2Time{}, vst3Time{};
    bool vst2First = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            // With vst2First true the passes run VST 2, then VST 3; with it false, VST 3, then VST
            // 2. Flipping it each iteration shares out any advantage of going first or second.
            const bool vst2Now = (pass == 0) == vst2First;
            const auto start = Clock::now();
            for (int i = 0; i < kBlocksPerTurn; ++i) {
                if (vst2Now)
                    vst2->processReplacing(buffers.inputs(), buffers.outputs(), kFrames);
                else
                    vst3.run(buffers);
                // Makes the compiler treat the written samples as used, so that it cannot drop or
                // merge the blocks' stores.
                benchmark::ClobberMemory();
            }
            (vst2Now ? vst2Time : vst3Time) += Clock::now() - start;
        }
        vst2First = !vst2First;
    }
    // Frames per interface, not both together: 1000 iterations make 1000 * 16 * 512 = 8192000. The
    // library's own time covers both interfaces, so the separate costs are found only in the
    // counters.
    const double frames = static_cast<double>(state.iterations()) * kBlocksPerTurn * kFrames;
    const double vst2PerFrame = std::chrono::duration<double, std::nano>(vst2Time).count() / frames;
    const double vst3PerFrame = std::chrono::duration<double, std::nano>(vst3Time).count() / frames;
    state.counters[kVst2Counter] = vst2PerFrame;
    state.counters[kVst3Counter] = vst3PerFrame;
    state.counters[kRatioCounter] = vst3PerFrame / vst2PerFrame;
}

}  // namespace

void registerVst3Benchmarks() {
    // The lambda runs long after this loop has ended; its reference stays valid because it refers
    // to an element of the static table, not to a local copy.
    for (const Vst3Case& c : vst3Cases) {
        const std::string name = std::string(kVst3CasePrefix) + c.name;
        benchmark::RegisterBenchmark(name.c_str(),
                                     [&c](benchmark::State& state) { runVst3Case(state, c); })
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->MinTime(0.2);
    }
}
