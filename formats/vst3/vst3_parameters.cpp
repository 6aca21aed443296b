/*
 * Converts parameter values between the host's normalised scale, the effect's own values, program
 * numbers and plain values. stepCount decides which parameters are discrete, and the other
 * conversions branch on it: stepOf turns a normalised value into a step, and dividing by the step
 * count turns a step back. The effect description is held by reference, so it must outlive this
 * object.
 */
#include "formats/vst3/vst3_parameters.h"

#include <cmath>

using namespace vst3;

Vst3Parameters::Vst3Parameters(const EffectDescription& effect, int parameters, int programs)
    : description(effect), effectParameters(parameters), programCount(programs) {}

int32 Vst3Parameters::stepCount(ParamID id) const {
    if (id == programParameter()) return programCount > 1 ? programCount - 1 : 0;
    if (!isEffectParameter(id)) return 0;
    switch (naming(id).kind) {
        case ParameterKind::toggle:
            return 1;
        case ParameterKind::stepped:
            return naming(id).steps > 1 ? naming(id).steps - 1 : 0;
        default:
            return 0;
    }
}

int32 Vst3Parameters::flags(ParamID id) const {
    if (id == programParameter())
        return ParameterInfo::kIsProgramChange | (stepCount(id) > 0 ? ParameterInfo::kIsList : 0);
    int32 flags = ParameterInfo::kCanAutomate;
    if (isEffectParameter(id) && naming(id).kind == ParameterKind::stepped && stepCount(id) > 0)
        flags |= ParameterInfo::kIsList;
    return flags;
}

int Vst3Parameters::stepOf(ParamValue normalized, int steps) {
    // With steps = 2 the range splits into three equal parts: 0.5 gives floor(1.5) = 1, while 1.0
    // gives 3, which the next line holds to 2.
    const double step = std::floor(normalized * (steps + 1));
    return step >= steps ? steps : step <= 0.0 ? 0 : static_cast<int>(step);
}

float Vst3Parameters::effectValue(ParamID id, ParamValue value) const {
    // A toggle has one step but is not rounded here: 0.3 reaches the effect as 0.3, although plain
    // turns it into 0.
    if (isEffectParameter(id) && naming(id).kind == ParameterKind::stepped && stepCount(id) > 0)
        return static_cast<float>(stepOf(value, stepCount(id)));
    return static_cast<float>(value);
}

ParamValue Vst3Parameters::normalized(ParamID id, float value) const {
    double result = value;
    if (isEffectParameter(id) && naming(id).kind == ParameterKind::stepped && stepCount(id) > 0)
        result = result / stepCount(id);
    // NaN needs its own test, since both range comparisons are false for it and would let it
    // through.
    return std::isnan(result) ? 0.0 : result < 0.0 ? 0.0 : result > 1.0 ? 1.0 : result;
}

int Vst3Parameters::program(ParamValue value) const {
    return stepCount(programParameter()) > 0 ? stepOf(value, stepCount(programParameter())) : 0;
}

ParamValue Vst3Parameters::normalizedProgram(int program) const {
    const int steps = stepCount(programParameter());
    // Zero steps must return before the division below. With four programs, program 1 becomes 1/3,
    // which program() reads back as floor(1.33) = 1.
    if (steps <= 0 || program <= 0) return 0.0;
    return program >= steps ? 1.0 : static_cast<double>(program) / steps;
}

ParamValue Vst3Parameters::plain(ParamID id, ParamValue value) const {
    const int steps = stepCount(id);
    return steps > 0 ? stepOf(value, steps) : value;
}

ParamValue Vst3Parameters::normalizedOfPlain(ParamID id, ParamValue plain) const {
    const int steps = stepCount(id);
    const double value = steps > 0 ? plain / steps : plain;
    return std::isnan(value) ? 0.0 : value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
}

bool usableNormalized(ParamValue& value) {
    if (std::isnan(value)) return false;
    if (value < 0.0) value = 0.0;
    if (value > 1.0) value = 1.0;
    return true;
}
