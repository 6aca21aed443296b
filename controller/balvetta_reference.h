// The controller's loops frame by frame, as plain scalar code: what its vector kernel
// (balvetta_kernel.cpp) gives bit for bit. Every named value is a float; each step runs in
// double in the order written and is rounded once. Sums 0 to 3 take |L + R|, |L - R|, |L|
// and |R| of the output.
#pragma once

#include <cmath>

#include "controller/balvetta_kernel.h"
#include "dsp/scalar_reference.h"

inline void balvettaMeasure(float outL, float outR, RunningSums<4>& sums) {
    const double l = outL, r = outR;
    sums.add(0, std::fabs(l + r));
    sums.add(1, std::fabs(l - r));
    sums.add(2, std::fabs(l));
    sums.add(3, std::fabs(r));
}

// The input gains (swapped with phase), mid and side, and the matrix of width, stability,
// centre and balance.
inline void balvettaReference(const StereoBlock& block, int frames, bool accumulate,
                              const BalvettaMatrix& m, RunningSums<4>& sums) {
    for (int i = 0; i < frames; ++i) {
        const float L = block.inLeft[i], R = block.inRight[i];
        const float a = m.swap ? static_cast<float>(static_cast<double>(m.gainRight) * R)
                               : static_cast<float>(static_cast<double>(m.gainLeft) * L);
        const float b = m.swap ? static_cast<float>(static_cast<double>(m.gainLeft) * L)
                               : static_cast<float>(static_cast<double>(m.gainRight) * R);
        const float mid = static_cast<float>((static_cast<double>(a) + b) * 0.5);
        const float side = static_cast<float>((static_cast<double>(a) - b) * m.width);
        const float outL = static_cast<float>((mid + side * m.stabilityLeft * m.centerRight) *
                                              m.balanceLeft * m.centerLeft);
        const float outR = static_cast<float>((mid - side * m.stabilityRight * m.centerLeft) *
                                              m.balanceRight * m.centerRight);
        emitFrame(block, i, accumulate, outL, outR);
        balvettaMeasure(outL, outR, sums);
    }
}

// Bypass: the input unchanged, measured.
inline void balvettaReferenceBypass(const StereoBlock& block, int frames, bool accumulate,
                                    RunningSums<4>& sums) {
    for (int i = 0; i < frames; ++i) {
        const float L = block.inLeft[i], R = block.inRight[i];
        emitFrame(block, i, accumulate, L, R);
        balvettaMeasure(L, R, sums);
    }
}
