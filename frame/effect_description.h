// What distinguishes one plug-in's frame from another's: identity, texts, parameter
// names and labels, and how the display delay follows the host's latency; and what
// plug-in interfaces that describe their parameters and plug-ins by kind are told.
#pragma once

#include "vst/aeffect.h"

// How a parameter's value is read: any value from 0 to 1; a switch, on from 0.5; or one
// of a few whole values 0, 1, ... up to steps - 1, each with a name.
enum class ParameterKind { continuous, toggle, stepped };

struct ParameterNaming {
    const char* name;
    const char* label;
    const char* symbol;  // an identifier for interfaces that want one: "center_pos"
    ParameterKind kind = ParameterKind::continuous;
    const char* const* stepNames = nullptr;  // stepped: the names of 0, 1, ...
    int steps = 0;
};

// The largest value a parameter takes: the last step of a stepped one, else 1.
inline float parameterMaximum(const ParameterNaming& parameter) {
    return parameter.kind == ParameterKind::stepped ? static_cast<float>(parameter.steps - 1)
                                                    : 1.0f;
}

enum class PluginKind { effect, analyser };

struct LatencyRule {
    VstInt32 usableAbove;  // host figures count when both are above this
    VstInt32 fallback;     // delay in blocks when they do not
    VstInt32 limit;        // largest delay in blocks
};

struct EffectDescription {
    VstInt32 uniqueID;
    const char* effectName;
    const char* vendor;
    const char* product;
    const ParameterNaming* parameters;  // numParams entries
    LatencyRule latency;
    PluginKind kind = PluginKind::effect;
};

// Display delay in blocks for a host latency (samples) and block size (frames).
VstInt32 latencyBlocksFor(const LatencyRule& rule, VstInt32 latency, VstInt32 block);
