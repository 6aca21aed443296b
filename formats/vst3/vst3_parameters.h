// How a plug-in's VST 3 parameters stand to its VST 2 parameters. Their ids are the VST 2
// indices and their normalised values the VST 2 values, but for a stepped parameter, whose
// whole VST 2 values 0 .. steps - 1 are spread evenly over 0 .. 1 (the enhancer's mode:
// 0, 0.5, 1 for 0, 1, 2). After them comes the program-change parameter, one step a program.
#pragma once

#include "frame/effect_description.h"
#include "vst3/vst3_controller.h"

class Vst3Parameters {
  public:
    Vst3Parameters(const EffectDescription& description, int effectParameters, int programs);

    // The effect's parameters and the program-change parameter.
    int count() const { return effectParameters + 1; }
    int programs() const { return programCount; }
    vst3::ParamID programParameter() const { return static_cast<vst3::ParamID>(effectParameters); }
    bool isEffectParameter(vst3::ParamID id) const {
        return id < static_cast<vst3::ParamID>(effectParameters);
    }
    bool known(vst3::ParamID id) const { return id <= programParameter(); }
    const ParameterNaming& naming(vst3::ParamID id) const { return description.parameters[id]; }

    // 0 for a continuous parameter, else one less than the values it takes.
    vst3::int32 stepCount(vst3::ParamID id) const;
    vst3::int32 flags(vst3::ParamID id) const;

    // The VST 2 value of a normalised value (0 .. 1) of an effect parameter, and back.
    float effectValue(vst3::ParamID id, vst3::ParamValue normalized) const;
    vst3::ParamValue normalized(vst3::ParamID id, float effectValue) const;
    // The program a normalised value of the program-change parameter selects, and back.
    int program(vst3::ParamValue normalized) const;
    vst3::ParamValue normalizedProgram(int program) const;

    // Plain values, as hosts show them: the step of a discrete parameter, else the
    // normalised value itself.
    vst3::ParamValue plain(vst3::ParamID id, vst3::ParamValue normalized) const;
    vst3::ParamValue normalizedOfPlain(vst3::ParamID id, vst3::ParamValue plain) const;

  private:
    // The step of a discrete normalised value: min(stepCount, value * (stepCount + 1)).
    static int stepOf(vst3::ParamValue normalized, int stepCount);

    const EffectDescription& description;
    int effectParameters;
    int programCount;
};

// A normalised value a host sends, held to 0 .. 1; false for NaN.
bool usableNormalized(vst3::ParamValue& value);
