// The enhancer's loops frame by frame, as plain scalar code: what its vector kernels
// (spatiora_kernel.cpp) give bit for bit. Every named value is a float; each step runs in
// double in the order written and is rounded once. Sums 0 and 1 take |L + R| and |L - R| of
// the output.
#pragma once

#include <cmath>

#include "dsp/scalar_reference.h"

inline void spatioraMeasure(float outL, float outR, RunningSums<2>& sums) {
    const float t = static_cast<float>(static_cast<double>(outL) + outR);
    const float u = static_cast<float>(static_cast<double>(outL) - outR);
    sums.add(0, std::fabs(static_cast<double>(t)));
    sums.add(1, std::fabs(static_cast<double>(u)));
}

// Process off: the input unchanged, measured.
inline void spatioraReferenceBypass(const StereoBlock& block, int frames, bool accumulate,
                                    RunningSums<2>& sums) {
    for (int i = 0; i < frames; ++i) {
        const float left = block.inLeft[i], right = block.inRight[i];
        emitFrame(block, i, accumulate, left, right);
        spatioraMeasure(left, right, sums);
    }
}

// Mode 0: mid and side (with side gain k), their sum and difference into the two lines
// (inverted with phase), and the delayed side difference with gain w in a mid/side matrix.
inline void spatioraReferenceWidenedMidSide(const StereoBlock& block, int frames, bool accumulate,
                                            DelayBlock& delay, float k, float w, bool inverted,
                                            RunningSums<2>& sums) {
    for (int i = 0; i < frames; ++i) {
        const double l = block.inLeft[i], r = block.inRight[i];
        const float mid = static_cast<float>(l + r);
        const float side = static_cast<float>((l - r) * k);
        const float a = static_cast<float>(static_cast<double>(mid) + side);
        const float b = static_cast<float>(static_cast<double>(mid) - side);
        delay.line[delay.write] = inverted ? -a : a;
        delay.secondLine[delay.write] = inverted ? -b : b;
        const double dl = delay.line[delay.read], dr = delay.secondLine[delay.read];
        const float outL = static_cast<float>(((dl - dr) * w + a) * 0.5);
        const float outR = static_cast<float>(((dr - dl) * w + b) * 0.5);
        emitFrame(block, i, accumulate, outL, outR);
        spatioraMeasure(outL, outR, sums);
        advanceDelay(delay);
    }
}

// Mode 1: the mono sum into the line; the delayed x through the pre-emphasis
// d = (x - e x[n-1]) * sign, added to the left and subtracted from the right with gain w.
inline void spatioraReferenceDelayedMono(const StereoBlock& block, int frames, bool accumulate,
                                         DelayBlock& delay, double e, double sign, float w,
                                         RunningSums<2>& sums) {
    for (int i = 0; i < frames; ++i) {
        const double l = block.inLeft[i], r = block.inRight[i];
        delay.line[delay.write] = static_cast<float>(l + r);
        const float x = delay.line[delay.read];
        const float d = static_cast<float>((x - delay.lastDelayed * e) * sign);
        delay.lastDelayed = x;
        const float outL = static_cast<float>(static_cast<double>(d) * w + l);
        const float outR = static_cast<float>(r - static_cast<double>(d) * w);
        emitFrame(block, i, accumulate, outL, outR);
        spatioraMeasure(outL, outR, sums);
        advanceDelay(delay);
    }
}

// Mode 2: the side signal into the line, through the same pre-emphasis, onto mid and side.
inline void spatioraReferenceDelayedSide(const StereoBlock& block, int frames, bool accumulate,
                                         DelayBlock& delay, double e, double sign, float w,
                                         RunningSums<2>& sums) {
    for (int i = 0; i < frames; ++i) {
        const double l = block.inLeft[i], r = block.inRight[i];
        const float mid = static_cast<float>((l + r) * 0.5);
        const float side = static_cast<float>((l - r) * 0.5);
        delay.line[delay.write] = side;
        const float x = delay.line[delay.read];
        const float d = static_cast<float>((x - delay.lastDelayed * e) * sign);
        delay.lastDelayed = x;
        const double dw = static_cast<double>(d) * w;
        const float outL = static_cast<float>(dw + mid + side);
        const float outR = static_cast<float>(mid - dw - side);
        emitFrame(block, i, accumulate, outL, outR);
        spatioraMeasure(outL, outR, sums);
        advanceDelay(delay);
    }
}
