// The cost per frame of each plug-in's processReplacing and process, and of a plain
// stereo copy of the same buffers, at the block sizes hosts commonly use.
#pragma once

// Block sizes measured, in frames.
extern const int kBenchmarkBlockSizes[3];

// Name of the copy each plug-in's figure is compared with.
extern const char* const kCopyCaseName;
// Name of the analyser's editor idle, reported in microseconds per idle.
extern const char* const kAnalyserIdleCaseName;

void registerProcessingBenchmarks();
