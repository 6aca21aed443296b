// One processing block as the kernels see it: the host's two input and two output
// channels (which may be the same buffers), and the magnitude sums a meter takes of it.
#pragma once

struct StereoBlock {
    const float* inLeft;
    const float* inRight;
    float* outLeft;
    float* outRight;
};

// Sums of magnitudes over a block, kept in double lanes; they stay far closer to the exact
// sum than a float running sum is, and are rounded to float once, at the end.
struct MagnitudeSums {
    double sum = 0.0;
    double difference = 0.0;
};

// A delay line through one block: its samples (a second line for effects that delay two
// signals), the positions, and the last value read from the first line.
struct DelayBlock {
    float* line;
    float* secondLine;
    int write;
    int read;
    int mask;
    float lastDelayed;
};
