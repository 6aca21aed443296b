// The analyser's parameters, its program record, and what the host is told about them.
#pragma once

#include "frame/effect_description.h"
#include "frame/program_record.h"

enum LumaphaseParameter { kLevel, kAuto, kHold, kStereoMode, kNumParams };

constexpr int kNumPrograms = 16;

// Every program starts as the default record; there are no factory programs.
struct LumaphaseProgram : ProgramRecord<kNumParams> {
    LumaphaseProgram();
};

extern const EffectDescription lumaphaseDescription;
