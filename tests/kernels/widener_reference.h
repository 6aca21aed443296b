// The delay wideners' loops as plain scalar code, one frame after the other: every named
// value a float, each step in double in the order written, rounded once; the magnitude
// sums as float running sums. The kernels must give these outputs bit for bit.
#pragma once

#include <cmath>
#include <vector>

// State that one block hands on to the next. The caller sizes the rings and sets write, read and
// mask, which have no initialisers here. The masked wrap needs a ring length that is a power of
// two, with mask one less. Only kWidenedMidSide uses right; the other delaying loops keep a single
// signal in left.
struct ReferenceLine {
    std::vector<float> left, right;
    // The masked distance from read to write is the delay, and it stays fixed because next() moves
    // both. With mask 7, write 5 and read 2 the delay is 3 frames. Equal indices give no delay,
    // since the loops write before they read.
    int write, read, mask;
    // Holds the raw delayed sample of the frame before, not the filtered d, so the filter built on
    // it has no feedback.
    float lastDelayed = 0.0f;
    float sum = 0.0f, difference = 0.0f;
    double exactSum = 0.0, exactDifference = 0.0;  // the same running sums in double

    void next() {
        write = (write + 1) & mask;
        read = (read + 1) & mask;
    }
    void measure(float outL, float outR) {
        const float t = static_cast<float>(static_cast<double>(outL) + outR);
        const float u = static_cast<float>(static_cast<double>(outL) - outR);
        add(t, u);
    }
    void add(float magnitudeOfSum, float magnitudeOfDifference) {
        const double s = std::fabs(static_cast<double>(magnitudeOfSum));
        const double d = std::fabs(static_cast<double>(magnitudeOfDifference));
        // Rounded back to float on every frame, so the total depends on the order of the frames.
        // At 16777216 a further 1 is lost here, while exactSum still counts it.
        sum = static_cast<float>(sum + s);
        difference = static_cast<float>(difference + d);
        exactSum += s;
        exactDifference += d;
    }
};

enum class WidenerLoop { kBypass, kWidenedMidSide, kDelayedMono, kDelayedSide, kMonoToStereo };

struct WidenerSettings {
    float k = 1.0f, w = 0.0f;
    bool inverted = false;
    double e = 0.0, sign = 1.0, monoGain = 0.0;
};

// One block; inputs are copied first, so in-place buffers behave as the host's do.
inline void referenceBlock(WidenerLoop loop, const WidenerSettings& s, const float* inLeft,
                           const float* inRight, float* outLeft, float* outRight, int frames,
                           bool accumulate, ReferenceLine& line) {
    for (int i = 0; i < frames; ++i) {
        const float L = inLeft[i], R = inRight[i];
        const double l = L, r = R;
        float outL = L, outR = R;
        switch (loop) {
            // The ring is neither written nor advanced, so it keeps its old samples for the next
            // delaying block.
            case WidenerLoop::kBypass:
                line.measure(L, R);
                break;
            case WidenerLoop::kWidenedMidSide: {
                // This mid is the full sum; the halving comes with the outputs. With l 1, r 0, k 1
                // and w 0, a is 2 and b is 0, which gives outL 1 and outR 0: the input unchanged.
                const float mid = static_cast<float>(l + r);
                const float side = static_cast<float>((l - r) * s.k);
                const float a = static_cast<float>(static_cast<double>(mid) + side);
                const float b = static_cast<float>(static_cast<double>(mid) - side);
                line.left[line.write] = s.inverted ? -a : a;
                line.right[line.write] = s.inverted ? -b : b;
                const double dl = line.left[line.read], dr = line.right[line.read];
                // The delayed difference enters the two sides with opposite signs, so it cancels
                // in outL + outR apart from rounding. The inverted setting flips only the stored
                // copies, never the direct a and b.
                outL = static_cast<float>(((dl - dr) * s.w + a) * 0.5);
                outR = static_cast<float>(((dr - dl) * s.w + b) * 0.5);
                line.measure(outL, outR);
                line.next();
                break;
            }
            case WidenerLoop::kDelayedMono: {
                line.left[line.write] = static_cast<float>(l + r);
                const float x = line.left[line.read];
                const float d = static_cast<float>((x - line.lastDelayed * s.e) * s.sign);
                line.lastDelayed = x;
                outL = static_cast<float>(static_cast<double>(d) * s.w + l);
                outR = static_cast<float>(r - static_cast<double>(d) * s.w);
                line.measure(outL, outR);
                line.next();
                break;
            }
            case WidenerLoop::kDelayedSide: {
                const float mid = static_cast<float>((l + r) * 0.5);
                const float side = static_cast<float>((l - r) * 0.5);
                line.left[line.write] = side;
                const float x = line.left[line.read];
                const float d = static_cast<float>((x - line.lastDelayed * s.e) * s.sign);
                line.lastDelayed = x;
                const double dw = static_cast<double>(d) * s.w;
                // Evaluated from left to right in double; regrouping the terms could change the
                // last bit.
                outL = static_cast<float>(dw + mid + side);
                outR = static_cast<float>(mid - dw - side);
                line.measure(outL, outR);
                line.next();
                break;
            }
            case WidenerLoop::kMonoToStereo: {
                const float mid = static_cast<float>((l + r) * 0.5);
                line.left[line.write] = mid;
                const float x = line.left[line.read];
                const float d = static_cast<float>((x - line.lastDelayed * s.e) * s.monoGain);
                line.lastDelayed = x;
                outL = static_cast<float>(static_cast<double>(mid) + d);
                outR = static_cast<float>(static_cast<double>(mid) - d);
                // Adds mid and d themselves, where measure() would add outL + outR and outL -
                // outR, about twice as much.
                line.add(mid, d);
                line.next();
                break;
            }
        }
        if (accumulate) {
            // Whatever the buffer already held is not part of the line's running sums.
            outLeft[i] += outL;
            outRight[i] += outR;
        } else {
            outLeft[i] = outL;
            outRight[i] = outR;
        }
    }
}
