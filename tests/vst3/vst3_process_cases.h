// The runs of kivhost process that must give the same audio through a plug-in's VST 3
// bundle as through its VST 2 library, bit for bit: each plug-in at 44.1 and 48 kHz with
// its defaults, a factory program and a few settings. A list parameter's settings differ
// by interface (the enhancer's mode: VST 2 value 2 is VST 3 value 1).
#pragma once

#include <string>
#include <vector>

struct Vst3ProcessCase {
    const char* name;
    const char* library;
    int rate;
    std::vector<std::string> vst2Options, vst3Options;
};

std::vector<Vst3ProcessCase> vst3ProcessCases();
