// The cost of each plug-in's VST 3 process() at 512 frames, as a host calls it (its audio
// buses and an empty list of parameter changes each block), against the VST 2
// processReplacing of the same plug-in in the same settings: the two run by turns in one
// loop, so that the machine's changing load weighs on both alike.
#pragma once

#include <benchmark/benchmark.h>

// The start of the cases' names, and their counters: nanoseconds per frame of each
// interface and the ratio of the VST 3 figure to the VST 2 one.
extern const char* const kVst3CasePrefix;
extern const char* const kVst2Counter;
extern const char* const kVst3Counter;
extern const char* const kRatioCounter;

void registerVst3Benchmarks();
