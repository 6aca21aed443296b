// The M-S plug-in's parameters, its program record and its factory programs.
#pragma once

#include "frame/effect_description.h"
#include "frame/factory_programs.h"
#include "frame/program_record.h"

enum DualmiraParameter { kWidth, kBaseFreq, kEmphasis, kProcess, kPhase, kNumParams };

constexpr int kNumPrograms = 32;

struct DualmiraProgram : ProgramRecord<kNumParams> {
    DualmiraProgram();
};

extern const EffectDescription dualmiraDescription;

// Programs 0 to 23; the rest keep the record's initial values.
constexpr int kNumFactoryPrograms = 24;
extern const FactoryProgram<kNumParams> dualmiraFactoryPrograms[kNumFactoryPrograms];
