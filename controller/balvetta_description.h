// The controller's parameters, its program record, and the texts that show them.
#pragma once

#include "frame/effect_description.h"
#include "frame/program_record.h"

enum BalvettaParameter {
    kWidth,
    kGain,
    kBalance,
    kStability,
    kCenterPos,
    kProcess,
    kPhase,
    kInvertLeft,
    kInvertRight,
    kNumParams
};

constexpr int kNumPrograms = 16;

// Programs are applied with centerPos after the two switches.
extern const VstInt32 balvettaProgramOrder[kNumParams];

struct BalvettaProgram : ProgramRecord<kNumParams> {
    BalvettaProgram();
};

extern const EffectDescription balvettaDescription;

// Editor text for balance, stability and centre position: "C", "L1".."L50" or "R1".."R50".
void balanceToString(float value, char* text);
