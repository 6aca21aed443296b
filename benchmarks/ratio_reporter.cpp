/*
 * Picks the median aggregates out of the results Google Benchmark passes in, keeps them as cost
 * per frame and prints them as tables below the usual console output. ReportRuns gathers while the
 * benchmarks run and Finalize prints at the end, so the stereo copy may be measured before or
 * after the cases divided by it. Maps hold the figures, and a vector beside each map keeps the
 * order in which names first came, which a sorted map would lose.
 */
#include "benchmarks/ratio_reporter.h"

#include <cstdio>
#include <cstdlib>

#include "benchmarks/instance_benchmark.h"
#include "benchmarks/interface_benchmark.h"
#include "benchmarks/processing_benchmark.h"

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Other aggregates and single runs stay out of the tables, yet still reach the console
        // through the base class call below.
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
        // Processing names end in "/<frames>"; instance creation has no block size.
        std::string name = run.run_name.function_name;
        if (name == kAnalyserIdleCaseName) analyserIdle = run.GetAdjustedRealTime();  // us
        const size_t slash = name.rfind('/');
        if (slash == std::string::npos) continue;
        // "Kiv_Dualmira/process/512" gives 512 frames and the key "Kiv_Dualmira/process"; a median
        // of 1024 ns is then stored as 2 ns per frame. atoi yields 0 for a tail that is not a
        // number, and such names are dropped.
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
                // 23 is the 16 + 1 + 6 characters of a figure and its ratio, so the columns stay
                // aligned.
                std::printf("  %23s", "-");
                continue;
            }
            // 0 stands for a missing copy figure at this block size and turns the ratio into a
            // dash.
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
