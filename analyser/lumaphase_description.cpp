/*
 * Holds what the host is told about the analyser and the values its programs start from.
 */
#include "analyser/lumaphase_description.h"

namespace {

// In the order of LumaphaseParameter. A level of 0.12 becomes a gain of 0.12 * 0.12 * 63 + 1,
// about 1.91.
const float lumaphaseDefaults[kNumParams] = {0.12f, 0.0f, 0.0f, 0.0f};

const ParameterNaming lumaphaseParameters[kNumParams] = {
    {"level", "    dB   ", "level"},
    {"auto", "         ", "auto", ParameterKind::toggle},
    {"hold", "         ", "hold", ParameterKind::toggle},
    {"LR/SM", "         ", "lr_sm", ParameterKind::toggle},
};

}  // namespace

LumaphaseProgram::LumaphaseProgram() : ProgramRecord(lumaphaseDefaults) {}

// Host figures count when both are above 0; without them the displays lag 25 blocks.
const EffectDescription lumaphaseDescription = {
    fourCharacterCode("KvLm"),
    "KivLumaphase",
    "Kiv",
    "Simple Stereo Oscloscope plug-in",
    lumaphaseParameters,
    LatencyRule{0, 25, 52},
    PluginKind::analyser,
};
