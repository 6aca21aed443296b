// The enhancer's per-frame loops, vectorised: bit for bit what its scalar reference
// (spatiora_reference.h) gives frame by frame, with the meter's magnitude sums kept in lanes.
// In-place buffers are fine: every frame's inputs are read before its outputs are written.
#pragma once

#include "dsp/stereo_block.h"

// The input unchanged, its sum and difference measured; the delay is not touched.
void spatioraBypass(const StereoBlock& block, int frames, bool accumulate, MagnitudeSums& sums);

// Mode 0: side gain k, the (inverted) mid +- side into the two lines, and the delayed side
// difference with gain w in a mid/side matrix.
void spatioraWidenedMidSide(const StereoBlock& block, int frames, bool accumulate,
                            DelayBlock& delay, float k, float w, bool inverted,
                            MagnitudeSums& sums);

// Modes 1 and 2: the delayed mono sum (or side signal) through the pre-emphasis
// (x - e x[n-1]) * sign, added to the left with gain w and subtracted from the right.
void spatioraDelayedMono(const StereoBlock& block, int frames, bool accumulate, DelayBlock& delay,
                         double e, double sign, float w, MagnitudeSums& sums);
void spatioraDelayedSide(const StereoBlock& block, int frames, bool accumulate, DelayBlock& delay,
                         double e, double sign, float w, MagnitudeSums& sums);
