// The enhancer's parameters, its program record and its factory programs.
#pragma once

#include "frame/effect_description.h"
#include "frame/factory_programs.h"
#include "frame/program_record.h"

enum SpatioraParameter { kWidth, kBaseFreq, kEmphasis, kProcess, kPhase, kMode, kNumParams };

constexpr int kNumPrograms = 32;
// The enhancer's three loops, selected by the mode value's integer part.
constexpr int kNumModes = 3;
// The modes' names, as the mode switch shows them.
extern const char* const spatioraModeNames[kNumModes];

struct SpatioraProgram : ProgramRecord<kNumParams> {
    SpatioraProgram();
};

extern const EffectDescription spatioraDescription;

// Programs 0 to 28; the rest keep the record's initial values.
constexpr int kNumFactoryPrograms = 29;
extern const FactoryProgram<kNumParams> spatioraFactoryPrograms[kNumFactoryPrograms];

// The loop a mode value selects: its integer part, 0 to 2. Values beyond either end, and
// NaN, select the nearest loop (NaN mode 0), so every value runs a defined loop.
int spatioraMode(float mode);
