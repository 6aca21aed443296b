/*
 * Holds the enhancer's constant data and turns a mode value into a loop number. A new
 * SpatioraProgram starts from the default values, and the effect's constructor then writes the
 * factory table over the first programs. The value rows are positional: each column belongs to the
 * SpatioraParameter of the same number, so the enum, the defaults, the naming table and the
 * factory rows must change together.
 */
#include "enhancer/spatiora_description.h"

#include "frame/formatters.h"

// Entry n names the loop that spatioraMode selects as n, so the order must match the cases in
// SpatioraEffect::run.
const char* const spatioraModeNames[kNumModes] = {"MODE 1", "MODE 2", "MODE 3"};

namespace {

// No delayed part, the direct image unchanged, processing on, mode 0.
const float spatioraDefaults[kNumParams] = {0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f};

// The first three rows give no kind and take ParameterNaming's default; the stepped row also needs
// its names and their count.
const ParameterNaming spatioraParameters[kNumParams] = {
    {"width", "    dB   ", "width"},
    {"baseFreq", "    Hz   ", "base_freq"},
    {"emphasis", "         ", "emphasis"},
    {"process", "         ", "process", ParameterKind::toggle},
    {"phase", "         ", "phase", ParameterKind::toggle},
    {"mode", "         ", "mode", ParameterKind::stepped, spatioraModeNames, kNumModes},
};

}  // namespace

// With 32 programs and 29 factory entries, programs 29 to 31 keep these defaults.
SpatioraProgram::SpatioraProgram() : ProgramRecord(spatioraDefaults) {}

const EffectDescription spatioraDescription = {
    fourCharacterCode("KvSp"), "Kiv Spatiora",     "Kiv",
    "Simple Spatiora",         spatioraParameters, LatencyRule{1, 20, 255},
};

// The names as they have always been spelt, "enahnced" included: hosts keep them.
const FactoryProgram<kNumParams> spatioraFactoryPrograms[kNumFactoryPrograms] = {
    // name, then width, baseFreq, emphasis, process, phase and mode
    {"enhanced mix 1", {0.5f, 0.25f, 0.0f, 1.0f, 0.0f, 0.0f}},
    {"enhanced mix 2", {0.35f, 0.75f, 0.0f, 1.0f, 0.0f, 0.0f}},
    {"enhanced mix 3", {0.6f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f}},
    {"enhanced mix 4", {0.0f, 0.0f, 0.25f, 1.0f, 0.0f, 0.0f}},
    {"enhanced space 1", {0.75f, 0.25f, 0.5f, 1.0f, 0.0f, 1.0f}},
    {"enhanced space 2", {0.75f, 0.4f, 0.0f, 1.0f, 0.0f, 1.0f}},
    {"enahnced space 3", {0.82f, 0.0125f, 0.18f, 1.0f, 0.0f, 1.0f}},
    {"enahnced space 4", {1.0f, 0.25f, 0.5f, 1.0f, 0.0f, 1.0f}},
    {"room space 1", {1.0f, 0.25f, 0.5f, 1.0f, 0.0f, 2.0f}},
    {"room space 2", {0.75f, 0.5f, 0.0f, 1.0f, 0.0f, 2.0f}},
    {"room space 3", {0.75f, 0.25f, 0.25f, 1.0f, 0.0f, 2.0f}},
    {"room space 4", {1.0f, 0.5f, 0.25f, 1.0f, 0.0f, 2.0f}},
    {"tight 1", {0.75f, 0.75f, 0.0f, 1.0f, 0.0f, 1.0f}},
    {"tight 2", {0.75f, 0.75f, 0.0f, 1.0f, 0.0f, 2.0f}},
    {"tight 3", {1.0f, 0.75f, 0.0f, 1.0f, 0.0f, 1.0f}},
    {"tight 4", {1.0f, 0.75f, 0.0f, 1.0f, 0.0f, 2.0f}},
    {"delayed 1", {0.35f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}},
    {"delayed 2", {0.75f, 0.0f, 0.25f, 1.0f, 0.0f, 1.0f}},
    {"delayed 3", {1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 1.0f}},
    {"delayed 4", {1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 2.0f}},
    {"piano 1", {0.6f, 0.24f, 0.0f, 1.0f, 0.0f, 1.0f}},
    {"piano 2", {0.75f, 0.15f, 0.24f, 1.0f, 0.0f, 1.0f}},
    {"guitar 1", {0.55f, 0.8f, 0.0f, 1.0f, 0.0f, 1.0f}},
    {"guitar 2", {0.6f, 0.23f, 0.0f, 1.0f, 0.0f, 1.0f}},
    {"bas 1", {0.4f, 0.5f, 0.0f, 1.0f, 0.0f, 1.0f}},
    {"bas 2", {0.65f, 0.18f, 0.37f, 1.0f, 0.0f, 1.0f}},
    {"kick", {0.5f, 0.38f, 0.0f, 1.0f, 0.0f, 1.0f}},
    {"toms", {0.7f, 0.5f, 0.25f, 1.0f, 0.0f, 1.0f}},
    {"over heads", {0.8f, 0.3f, 0.4f, 1.0f, 0.0f, 1.0f}},
};

int spatioraMode(float mode) {
    // 1.9 gives 1 and -0.5 gives 0; the checks below turn 7 into 2 and -3 into 0. The effect
    // indexes its gain table with the result, so both ends must be held.
    const int whole = truncateToInt(mode);
    if (whole < 0) return 0;
    return whole >= kNumModes ? kNumModes - 1 : whole;
}
