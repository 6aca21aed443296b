/*
 * Holds the tables that describe the plug-in to the frame, with its default program, and turns a
 * 0..1 position into a short left or right text.
 */
#include "controller/balvetta_description.h"

#include <cstdio>

#include "frame/formatters.h"

namespace {

// Every factory program: the unchanged image with processing on.
const float balvettaDefaults[kNumParams] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f};

// Rows stand in the order of BalvettaParameter; a new parameter needs its row, and its default
// above, at the same position.
const ParameterNaming balvettaParameters[kNumParams] = {
    {"width", "    %   ", "width"},
    {"gain", "   dB   ", "gain"},
    {"balance", "       ", "balance"},
    {"stability", "         ", "stability"},
    {"centerPos", "         ", "center_pos"},
    {"process", "         ", "process", ParameterKind::toggle},
    {"phase", "         ", "phase", ParameterKind::toggle},
    {"-L", "    ", "invert_left", ParameterKind::toggle},
    {"-R", "    ", "invert_right", ParameterKind::toggle},
};

}  // namespace

const VstInt32 balvettaProgramOrder[kNumParams] = {
    kWidth, kGain, kBalance, kStability, kProcess, kPhase, kCenterPos, kInvertLeft, kInvertRight};

BalvettaProgram::BalvettaProgram() : ProgramRecord(balvettaDefaults) {}

const EffectDescription balvettaDescription = {
    fourCharacterCode("KvBt"), "Kiv Balvetta",     "Kiv",
    "Simple Balvetta",         balvettaParameters, LatencyRule{1, 20, 255},
};

void balanceToString(float value, char* text) {
    const double v = value;
    if (v > 0.499 && v < 0.501)
        std::snprintf(text, 16, "C");
    else if (v >= 0.501)
        std::snprintf(text, 16, "L%d", truncateToInt(v * 98.0 - 48.0));
    else
        std::snprintf(text, 16, "R%lld", 50LL - truncateToInt(v * 100.0));
}
