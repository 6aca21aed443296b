// What the plug-ins' scalar references share: each plug-in writes its loops once more as
// plain frame-by-frame code beside its vector kernel (<plug-in>_reference.h), the formulas
// as they read, which the kernel must match bit for bit. These are the steps every
// reference takes alike.
#pragma once

#include "dsp/stereo_block.h"

// processReplacing stores a frame's outputs, process adds them to what the buffers hold.
inline void emitFrame(const StereoBlock& block, int i, bool accumulate, float left, float right) {
    if (accumulate) {
        block.outLeft[i] += left;
        block.outRight[i] += right;
    } else {
        block.outLeft[i] = left;
        block.outRight[i] = right;
    }
}

// The line's positions a frame on.
inline void advanceDelay(DelayBlock& delay) {
    delay.write = (delay.write + 1) & delay.mask;
    delay.read = (delay.read + 1) & delay.mask;
}

// A meter's magnitude sums as one would write them: a float running sum, and the same sum
// in double, frame after frame, which the kernels' lane sums keep close to.
template <int N>
struct RunningSums {
    float running[N] = {};
    double exact[N] = {};

    void add(int which, double magnitude) {
        running[which] = static_cast<float>(running[which] + magnitude);
        exact[which] += magnitude;
    }
};
