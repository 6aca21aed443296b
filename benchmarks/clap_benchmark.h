// The cost of each plug-in's CLAP process at 512 frames next to its VST 2 library's
// processReplacing of the same buffers, measured in the same run.
#pragma once

// The cases' names: "<library> CLAP/process" and "<library> VST 2/processReplacing".
extern const char* const kClapCaseSuffix;
extern const char* const kVst2CaseSuffix;

void registerClapBenchmarks();
