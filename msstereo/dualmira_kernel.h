// The M-S plug-in's per-frame loop, vectorised: bit for bit what its scalar reference
// (dualmira_reference.h) gives frame by frame, with the meter's magnitude sums kept in lanes.
// In-place buffers are fine: every frame's inputs are read before its outputs are written.
#pragma once

#include "dsp/stereo_block.h"

// The mono sum into the line; the delayed mono sum through the pre-emphasis
// (x - e x[n-1]) * w added to the left and subtracted from the right. sums.sum takes the
// magnitudes of the mono sum, sums.difference those of the delayed part.
void dualmiraMonoToStereo(const StereoBlock& block, int frames, bool accumulate, DelayBlock& delay,
                          double e, double w, MagnitudeSums& sums);
