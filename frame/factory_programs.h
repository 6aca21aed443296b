// Factory programs as data: a name and one value per parameter, written over the first
// records of a bank; the records after the table keep their initial values.
#pragma once

#include <cstring>

#include "vst/aeffect.h"

template <int N>
struct FactoryProgram {
    const char* name;  // at most 23 characters
    float values[N];
};

template <class Program, int Count>
void writeFactoryPrograms(Program* programs,
                          const FactoryProgram<Program::kNumValues> (&table)[Count]) {
    if (!programs) return;
    for (int p = 0; p < Count; ++p) {
        for (int i = 0; i < Program::kNumValues; ++i) programs[p].values[i] = table[p].values[i];
        std::strncpy(programs[p].name, table[p].name, kVstMaxProgNameLen - 1);
        programs[p].name[kVstMaxProgNameLen - 1] = 0;
    }
}
