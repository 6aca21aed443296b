// kiv_benchmarks: every figure in one run. Google Benchmark's options apply, for example
// --benchmark_filter=Spatiora or --benchmark_min_time=0.01 for a quick look.
#include <benchmark/benchmark.h>

#include "benchmarks/instance_benchmark.h"
#include "benchmarks/interface_benchmark.h"
#include "benchmarks/processing_benchmark.h"
#include "benchmarks/ratio_reporter.h"

int main(int argc, char** argv) {
    registerProcessingBenchmarks();
    registerInstanceBenchmarks();
    registerInterfaceBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
