/*
 * Holds the plug-in's fixed data: parameter defaults, their names, the effect's description and
 * the factory programs. The tables are matched by position alone, in the order width, baseFreq,
 * emphasis, process, phase, so a change to that order has to be made in each of them.
 */
#include "msstereo/dualmira_description.h"

namespace {

// A parameter added to kNumParams without an entry here still compiles and gets the default 0.
const float dualmiraDefaults[kNumParams] = {0.5f, 0.5f, 0.5f, 1.0f, 0.0f};

const ParameterNaming dualmiraParameters[kNumParams] = {
    {"width", "    dB   ", "width"},
    {"baseFreq", "    Hz   ", "base_freq"},
    {"emphasis", "         ", "emphasis"},
    {"process", "         ", "process", ParameterKind::toggle},
    {"phase", "         ", "phase", ParameterKind::toggle},
};

}  // namespace

// A new program starts from the defaults above, not from a factory program.
DualmiraProgram::DualmiraProgram() : ProgramRecord(dualmiraDefaults) {}

// The effect has always called itself Mirvel; hosts list it under that name.
const EffectDescription dualmiraDescription = {
    fourCharacterCode("KvDm"),    "Mirvel",           "Kiv",
    "Simple Stereo M-S Enhancer", dualmiraParameters, LatencyRule{1, 20, 255},
};

// Every program has process at 1 and phase at 0, so they differ only in the first three values.
// Some are equal even there: "mix 1" and "techno space 1", and "techno space 2" and "bas 3", so
// the values cannot tell which program is meant.
const FactoryProgram<kNumParams> dualmiraFactoryPrograms[kNumFactoryPrograms] = {
    // name, then width, baseFreq, emphasis, process and phase
    {"mono", {0.0f, 0.5f, 0.0f, 1.0f, 0.0f}},
    {"mix 1", {0.75f, 0.25f, 0.25f, 1.0f, 0.0f}},
    {"mix 2", {0.5f, 0.61f, 0.12f, 1.0f, 0.0f}},
    {"mix 3", {0.6f, 0.15f, 0.5f, 1.0f, 0.0f}},
    {"room 1", {0.75f, 0.2f, 0.5f, 1.0f, 0.0f}},
    {"room 2", {0.5f, 0.11f, 0.5f, 1.0f, 0.0f}},
    {"room 3", {0.63f, 0.64f, 0.0f, 1.0f, 0.0f}},
    {"techno space 1", {0.75f, 0.25f, 0.25f, 1.0f, 0.0f}},
    {"techno space 2", {0.75f, 0.25f, 0.5f, 1.0f, 0.0f}},
    {"piano 1", {0.6f, 0.24f, 0.0f, 1.0f, 0.0f}},
    {"piano 2", {0.75f, 0.15f, 0.24f, 1.0f, 0.0f}},
    {"piano 3", {0.75f, 0.58f, 0.3f, 1.0f, 0.0f}},
    {"guitar 1", {0.55f, 0.8f, 0.0f, 1.0f, 0.0f}},
    {"guitar 2", {0.6f, 0.23f, 0.0f, 1.0f, 0.0f}},
    {"guitar 3", {1.0f, 0.44f, 0.5f, 1.0f, 0.0f}},
    {"bas 1", {0.4f, 0.5f, 0.0f, 1.0f, 0.0f}},
    {"bas 2", {0.65f, 0.18f, 0.37f, 1.0f, 0.0f}},
    {"bas 3", {0.75f, 0.25f, 0.5f, 1.0f, 0.0f}},
    {"bas 4", {0.6f, 0.52f, 0.19f, 1.0f, 0.0f}},
    {"kick 1", {0.5f, 0.38f, 0.0f, 1.0f, 0.0f}},
    {"kick 2", {0.7f, 0.35f, 0.2f, 1.0f, 0.0f}},
    {"toms", {0.7f, 0.5f, 0.25f, 1.0f, 0.0f}},
    {"over heads 1", {0.8f, 0.3f, 0.4f, 1.0f, 0.0f}},
    {"over heads 2", {0.9f, 0.38f, 0.6f, 1.0f, 0.0f}},
};
