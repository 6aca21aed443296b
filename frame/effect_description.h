// What distinguishes one plug-in's frame from another's: identity, texts, parameter
// names and labels, and how the display delay follows the host's latency.
#pragma once

#include "vst/aeffect.h"

struct ParameterNaming {
    const char* name;
    const char* label;
};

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
};

// Display delay in blocks for a host latency (samples) and block size (frames).
VstInt32 latencyBlocksFor(const LatencyRule& rule, VstInt32 latency, VstInt32 block);
