// The runs of kivhost process whose output the CLAP files must share bit for bit with the
// VST 2 libraries: each plug-in at 44.1 and 48 kHz, with its defaults, a program and a few
// settings.
#pragma once

#include <string>
#include <vector>

struct OutputCase {
    const char* name;
    const char* library;
    int rate;
    std::vector<std::string> options;
};

extern const std::vector<OutputCase> kOutputCases;
