// A plug-in's block through one plug-in interface, called as a host of that interface calls
// it, over the benchmark's buffers; made per library with the plug-in at its defaults.
#pragma once

#include <memory>
#include <string>

#include "benchmarks/benchmark_plugins.h"

class InterfaceBlock {
  public:
    virtual ~InterfaceBlock() = default;
    // One block of buffers.frames frames.
    virtual void run() = 0;
};

// Each makes the block, or returns null with error set.
std::unique_ptr<InterfaceBlock> makeLv2Block(const std::string& library, BenchmarkBuffers& buffers,
                                             std::string& error);
std::unique_ptr<InterfaceBlock> makeVst3Block(const std::string& library, BenchmarkBuffers& buffers,
                                              std::string& error);
std::unique_ptr<InterfaceBlock> makeClapBlock(const std::string& library, BenchmarkBuffers& buffers,
                                              std::string& error);
