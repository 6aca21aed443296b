// The two delay wideners, the enhancer and the M-S plug-in, made directly, with what tests
// of their shared delay rules need to know of each: its line and delay, the settings through
// which an impulse comes back plainly, and tables of the distances it gives. Each plug-in's
// adapter lives in a source of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "tests/support/test_host.h"
#include "vst/audioeffect.h"

// The parameters both begin with.
enum WidenerParameter { kWidenerWidth, kWidenerBaseFreq, kWidenerEmphasis };

struct WidenerDelay {
    int32_t length, mask, write, read;
};

// A program as the host reads it back, with what the editor shows of it; hertz is the base
// frequency to the digits the table gives.
struct WidenerProgram {
    const char* name;
    std::vector<float> values;
    double hertz;
    const char* widthShown;
    const char* frequencyShown;
    const char* emphasisShown;  // null where it depends on another parameter
};

struct WidenerPlugin {
    const char* library;
    std::unique_ptr<AudioEffect> (*make)(audioMasterCallback audioMaster);
    // The effect with its editor, as the library makes it.
    std::unique_ptr<AudioEffect> (*makeWithEditor)(audioMasterCallback audioMaster);
    WidenerDelay (*delay)(AudioEffect& effect);
    // What the editor's displays read: the delayed part's gain, the base frequency in Hz,
    // the other parameters as stored.
    float (*displayValue)(AudioEffect& effect, int index);
    // At 44.1 kHz: the line's length, and the distance of base frequency values, the ends
    // of the range and beyond it included.
    int32_t lineLength;
    std::vector<std::pair<float, int32_t>> distances;
    // The distance of each of the 32 programs.
    std::vector<int32_t> programDistances;
    // Settings of the plug-in's own, each value in turn, with which every loop runs.
    std::pair<int, std::vector<float>> loops;
    // Settings through which an impulse comes back from the line as it went in.
    std::vector<std::pair<int, float>> plainEcho;
    int soundingProgram;                   // a program whose delayed part sounds
    std::vector<WidenerProgram> programs;  // all 32
};

extern const WidenerPlugin spatioraWidener;
extern const WidenerPlugin dualmiraWidener;

// The adapter of one plug-in's effect class and the class its library makes.
template <class Effect, class WithEditor>
struct WidenerAdapter {
    static std::unique_ptr<AudioEffect> make(audioMasterCallback audioMaster) {
        return std::make_unique<Effect>(audioMaster);
    }
    static std::unique_ptr<AudioEffect> makeWithEditor(audioMasterCallback audioMaster) {
        return std::make_unique<WithEditor>(audioMaster);
    }
    static float displayValue(AudioEffect& effect, int index) {
        return static_cast<Effect&>(effect).displayValue(index);
    }
    static WidenerDelay delay(AudioEffect& effect) {
        const auto state = static_cast<Effect&>(effect).delayState();
        return {state.length, state.mask, state.write, state.read};
    }
};
