// The delay wideners' pre-emphasis, (x - e x[n-1]) * gain, on the delayed signal of a run
// through the line (delay_runs.h): the line keeps x[n-1] for every lane of a run.
#pragma once

#include "dsp/delay_runs.h"

// The line of a pre-emphasised loop through one block. The values read a frame earlier
// come from the slot before each read slot, read once the run's own writes are done where
// it writes first; a single frame reads it before its write, which reaches that slot when
// the distance is the line length minus 1. The block's first frame gets the value carried
// in from the block before instead.
class EmphasisLine {
  public:
    EmphasisLine(float* samples, int mask, float carried)
        : samples(samples), mask(mask), carried(carried) {}

    // exchange, and the values x had a frame earlier into before.
    template <class P, bool writeFirst>
    KIV_INLINE typename P::F exchange(int i, int write, int read, WritesFirst<writeFirst> order,
                                      typename P::F value, typename P::F& before) const {
        if constexpr (P::kWidth == 1) {
            before = i == 0 ? carried : samples[(read - 1) & mask];
            return ::exchange<P>(samples, write, read, order, value);
        } else if constexpr (writeFirst) {
            const auto x = ::exchange<P>(samples, write, read, order, value);
            before = P::load(samples + read - 1);
            return x;
        } else {
            before = P::load(samples + read - 1);
            return ::exchange<P>(samples, write, read, order, value);
        }
    }
    // The value the block's last frame read (read is the position after it), for the next.
    float lastRead(int frames, int read) const {
        return frames > 0 ? samples[(read - 1) & mask] : carried;
    }

  private:
    float* const samples;
    const int mask;
    const float carried;
};

// The first-order pre-emphasis (x - e x[n-1]) * gain.
template <class P>
KIV_INLINE typename P::F preEmphasised(typename P::F x, typename P::F before, double e,
                                       double gain) {
    return P::narrow((P::wide(x) - P::wide(before) * e) * gain);
}
