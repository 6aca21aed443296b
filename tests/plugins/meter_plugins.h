// The plug-ins whose processing measures a centre-zero meter into a ring (the enhancer, the
// controller and the M-S plug-in), made directly, for tests of what they share: the ring,
// its delay and the blocks it takes. Each plug-in's adapter lives in a source of its own.
#pragma once

#include <memory>

#include "frame/centre_zero_meter.h"
#include "vst/audioeffect.h"

struct MeterPlugin {
    const char* library;
    std::unique_ptr<AudioEffect> (*make)(audioMasterCallback audioMaster);
    // The ring of the mid/side meter, and the display's delay in blocks.
    const IndicatorHistory& (*midSide)(AudioEffect& effect);
    VstInt32 (*latencyBlocks)(AudioEffect& effect);
    // Whether suspend asks the host for its latency again (else only construction does).
    bool latencyAtSuspend;
};

extern const MeterPlugin spatioraMeter;
extern const MeterPlugin balvettaMeter;
extern const MeterPlugin dualmiraMeter;

// The adapter of one plug-in's effect class.
template <class Effect>
struct MeterAdapter {
    static std::unique_ptr<AudioEffect> make(audioMasterCallback audioMaster) {
        return std::make_unique<Effect>(audioMaster);
    }
    static const IndicatorHistory& midSide(AudioEffect& effect) {
        return static_cast<Effect&>(effect).midSide();
    }
    static VstInt32 latencyBlocks(AudioEffect& effect) {
        return static_cast<Effect&>(effect).latencyBlocks;
    }
};
