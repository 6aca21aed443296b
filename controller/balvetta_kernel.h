// The controller's per-frame loops, vectorised: bit for bit what its scalar reference
// (balvetta_reference.h) gives frame by frame, with the meters' magnitude sums kept in lanes.
// In-place buffers are fine: every frame's inputs are read before its outputs are written.
#pragma once

#include "dsp/stereo_block.h"

// The block's matrix, from the coefficients that setParameter derived: all of them float
// values, which the kernel relies on (a product of two of them is exact in double).
struct BalvettaMatrix {
    float gainLeft, gainRight;  // the input gains, inverted where switched
    bool swap;                  // A from the right input, B from the left
    double width;
    double stabilityLeft, stabilityRight;
    double centerLeft, centerRight;
    double balanceLeft, balanceRight;
};

// The four sums the meters take: |L + R|, |L - R|, |L| and |R| of what is output.
struct BalvettaSums {
    double sum = 0.0, difference = 0.0, left = 0.0, right = 0.0;
};

void balvettaProcess(const StereoBlock& block, int frames, bool accumulate,
                     const BalvettaMatrix& matrix, BalvettaSums& sums);

// The input unchanged, measured.
void balvettaBypass(const StereoBlock& block, int frames, bool accumulate, BalvettaSums& sums);
