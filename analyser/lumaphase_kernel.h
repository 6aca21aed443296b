// The analyser's per-frame loop, vectorised (its scalar reference: lumaphase_reference.h):
// the input passed to the output unchanged
// (also in place: every frame is read before it is written) and the block's magnitude
// sums and peaks of left, right, left + right and left - right. The peaks are exactly the
// frame-by-frame ones. The sums are taken in eight lanes, the same in every vector unit,
// runs of a lane's frames in float, then in double; since every term is a magnitude, each
// sum stays within 5e-7 of the exact sum, far closer than a float running sum over a
// long block. Rounded to float once.
#pragma once

#include "analyser/block_levels.h"
#include "dsp/stereo_block.h"

void lumaphasePass(const StereoBlock& block, int frames, bool accumulate, BlockLevels& sums,
                   BlockLevels& peaks);
