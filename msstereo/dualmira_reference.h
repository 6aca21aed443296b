// The M-S plug-in's loop frame by frame, as plain scalar code: what its vector kernel
// (dualmira_kernel.cpp) gives bit for bit. Every named value is a float; each step runs in
// double in the order written and is rounded once.
#pragma once

#include <cmath>

#include "dsp/scalar_reference.h"

// The mono sum into the line; the delayed mono sum x through the pre-emphasis
// (x - e x[n-1]) * w, added to the left and subtracted from the right. Sums 0 and 1 take
// |mid| and |d|.
inline void dualmiraReference(const StereoBlock& block, int frames, bool accumulate,
                              DelayBlock& delay, double e, double w, RunningSums<2>& sums) {
    for (int i = 0; i < frames; ++i) {
        const double l = block.inLeft[i], r = block.inRight[i];
        const float mid = static_cast<float>((l + r) * 0.5);
        delay.line[delay.write] = mid;
        const float x = delay.line[delay.read];
        const float d = static_cast<float>((x - delay.lastDelayed * e) * w);
        delay.lastDelayed = x;
        emitFrame(block, i, accumulate, static_cast<float>(static_cast<double>(mid) + d),
                  static_cast<float>(static_cast<double>(mid) - d));
        sums.add(0, std::fabs(static_cast<double>(mid)));
        sums.add(1, std::fabs(static_cast<double>(d)));
        advanceDelay(delay);
    }
}
