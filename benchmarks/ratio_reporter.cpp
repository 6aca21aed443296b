#include "benchmarks/ratio_reporter.h"

#include <cstdio>
#include <cstdlib>

#include "benchmarks/clap_benchmark.h"
#include "benchmarks/instance_benchmark.h"
#include "benchmarks/interface_benchmark.h"
#include "benchmarks/processing_benchmark.h"
#include "benchmarks/vst3_benchmark.h"

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
        // Processing names end in "/<frames>"; instance creation has no block size.
        std::string name = run.run_name.function_name;
        if (name == kAnalyserIdleCaseName) analyserIdle = run.GetAdjustedRealTime();  // us
        if (name.rfind(kVst3CasePrefix, 0) == 0 && run.counters.count(kRatioCounter)) {
            vst3Figures.push_back({name.substr(std::string(kVst3CasePrefix).size()),
                                   run.counters.at(kVst2Counter), run.counters.at(kVst3Counter),
                                   run.counters.at(kRatioCounter)});
            continue;
        }
        const size_t slash = name.rfind('/');
        if (slash == std::string::npos) continue;
        const int frames = std::atoi(name.c_str() + slash + 1);
        if (frames <= 0) continue;
        name.resize(slash);
        if (name.rfind(kInterfaceCasePrefix, 0) == 0) {
            name.erase(0, std::string(kInterfaceCasePrefix).size());
            if (!interfaceCost.count(name)) interfaceOrder.push_back(name);
            const auto ratio = run.counters.find("ratio");
            interfaceCost[name] = {run.GetAdjustedRealTime() / frames,
                                   ratio == run.counters.end() ? 0.0 : ratio->second.value};
            continue;
        }
        if (!perFrame.count(name)) caseOrder.push_back(name);
        perFrame[name][frames] = run.GetAdjustedRealTime() / frames;  // unit: ns
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    const auto copy = perFrame.find(kCopyCaseName);
    std::printf("\nMedian cost per frame, and its ratio to the stereo copy of the same run\n");
    std::printf("%-48s", "case");
    for (int frames : kBenchmarkBlockSizes) std::printf("  %6d: ns/frame  ratio", frames);
    std::printf("\n");
    for (const std::string& name : caseOrder) {
        std::printf("%-48s", name.c_str());
        for (int frames : kBenchmarkBlockSizes) {
            const auto figure = perFrame[name].find(frames);
            if (figure == perFrame[name].end()) {
                std::printf("  %23s", "-");
                continue;
            }
            const double copyFigure =
                copy != perFrame.end() && copy->second.count(frames) ? copy->second.at(frames) : 0;
            if (copyFigure > 0)
                std::printf("  %16.3f %6.2f", figure->second, figure->second / copyFigure);
            else
                std::printf("  %16.3f %6s", figure->second, "-");
        }
        std::printf("\n");
    }
    printInterfaceRatios();
    printVst3Ratios();
    // Each CLAP case beside its VST 2 counterpart of the same run.
    std::printf("\nCLAP process against VST 2 processReplacing, cost per frame\n");
    for (const std::string& name : caseOrder) {
        const std::string suffix = kClapCaseSuffix;
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string vst2 = name.substr(0, name.size() - suffix.size()) + kVst2CaseSuffix;
        const auto clapFigure = perFrame[name].find(512);
        const auto vst2Figure = perFrame[vst2].find(512);
        if (clapFigure == perFrame[name].end() || vst2Figure == perFrame[vst2].end()) continue;
        std::printf("%-48s  512: CLAP/VST 2 %.3f (%+.1f %%)\n", name.c_str(),
                    clapFigure->second / vst2Figure->second,
                    100.0 * (clapFigure->second / vst2Figure->second - 1.0));
    }
    if (analyserIdle > 0)
        std::printf("\n%-48s  %.3f ms per idle\n", kAnalyserIdleCaseName, analyserIdle / 1000.0);
    printInstanceMemory();
}

// Each way's cost, and against the VST 2 processReplacing timed alongside it.
void RatioReporter::printInterfaceRatios() {
    if (interfaceOrder.empty()) return;
    std::printf(
        "\nEach plug-in interface at %d frames: median cost per frame, and its ratio to the "
        "VST 2 processReplacing of the same plug-in timed alongside\n",
        kInterfaceBlockSize);
    for (const std::string& name : interfaceOrder)
        std::printf("%-48s  %16.3f %6.3f\n", name.c_str(), interfaceCost[name].first,
                    interfaceCost[name].second);
}

void RatioReporter::printVst3Ratios() {
    if (vst3Figures.empty()) return;
    std::printf(
        "\nVST 3 process() against VST 2 processReplacing at 512 frames, by turns in one "
        "loop (medians)\n%-36s  %14s  %14s  %6s\n",
        "case", "VST 2 ns/frame", "VST 3 ns/frame", "ratio");
    for (const auto& figures : vst3Figures)
        std::printf("%-36s  %14.3f  %14.3f  %6.3f\n", figures.name.c_str(), figures.vst2,
                    figures.vst3, figures.ratio);
}
