// A model of the enhancer: its coefficients, delay positions, three loops and smoothed
// meter computed from the parameters, every named value a float, each step in double in
// the order written and rounded once. Tests run it beside the plug-in.
#pragma once

#include <cmath>
#include <vector>

class SpatioraModel {
  public:
    enum { width, baseFreq, emphasis, process, phase, mode };

    void set(int index, float v) {
        value[index] = v;
        const double a = v;
        if (index == width) widthFactor = static_cast<float>((2 * a) * (2 * a) * 0.5);
        if (index == baseFreq) {
            baseFrequency = static_cast<float>(a * a * 980 + 20);
            read = 0;
            write = static_cast<int>(44100.0 / baseFrequency);
            if (write > mask) write = mask;
        }
    }

    // Replacing: what processReplacing writes for one block.
    void run(const float* inL, const float* inR, float* outL, float* outR, int frames) {
        float sum = 0, diff = 0;
        const auto measure = [&](float l, float r) {
            const float t = static_cast<float>(static_cast<double>(l) + r);
            const float u = static_cast<float>(static_cast<double>(l) - r);
            sum = static_cast<float>(sum + std::fabs(static_cast<double>(t)));
            diff = static_cast<float>(diff + std::fabs(static_cast<double>(u)));
        };
        if (!(value[process] >= 0.5f)) {
            for (int i = 0; i < frames; ++i) {
                outL[i] = inL[i];
                outR[i] = inR[i];
                measure(inL[i], inR[i]);
            }
            smooth(sum, diff, frames);
            return;
        }
        const float sigma = value[phase] >= 0.5f ? -1.0f : 1.0f;
        const float k = static_cast<float>(static_cast<double>(value[emphasis]) * 3 + 1);
        const int m = static_cast<int>(value[mode]);
        const double gains[] = {0.75, 0.32, 1.6};
        const float w = static_cast<float>(widthFactor * gains[m]);
        const double e = value[emphasis];
        for (int i = 0; i < frames; ++i) {
            const double L = inL[i], R = inR[i];
            float l, r;
            if (m == 0) {
                const float mid = static_cast<float>(L + R);
                const float side = static_cast<float>((L - R) * k);
                const float a = static_cast<float>(static_cast<double>(mid) + side);
                const float b = static_cast<float>(static_cast<double>(mid) - side);
                left[write] = sigma > 0 ? a : -a;
                right[write] = sigma > 0 ? b : -b;
                const float dl = left[read];
                const float dr = right[read];
                l = static_cast<float>(((static_cast<double>(dl) - dr) * w + a) * 0.5);
                r = static_cast<float>(((static_cast<double>(dr) - dl) * w + b) * 0.5);
            } else if (m == 1) {
                left[write] = static_cast<float>(L + R);
                const float x = left[read];
                const float d = static_cast<float>((x - lastDelayed * e) * sigma);
                lastDelayed = x;
                l = static_cast<float>(static_cast<double>(d) * w + L);
                r = static_cast<float>(R - static_cast<double>(d) * w);
            } else {
                const float mid = static_cast<float>((L + R) * 0.5);
                const float side = static_cast<float>((L - R) * 0.5);
                left[write] = side;
                const float x = left[read];
                const float d = static_cast<float>((x - lastDelayed * e) * sigma);
                lastDelayed = x;
                l = static_cast<float>(static_cast<double>(d) * w + mid + side);
                r = static_cast<float>(mid - static_cast<double>(d) * w - side);
            }
            outL[i] = l;
            outR[i] = r;
            measure(l, r);
            write = (write + 1) & mask;
            read = (read + 1) & mask;
        }
        smooth(sum, diff, frames);
    }

    // The meter's indicator after the last block.
    float indicator() const {
        double h;
        if (sumLevel > 0.001 && differenceLevel > 0.001)
            h = (std::log10(static_cast<double>(sumLevel) / differenceLevel) + 0.6020599913279624) *
                    0.8304820237218405 -
                0.5;
        else if (sumLevel > 0.00001)
            h = 0.5;
        else if (differenceLevel > 0.0000001)
            h = -0.5;
        else
            h = 0;
        return static_cast<float>(h < -0.5 ? -0.5 : h > 0.5 ? 0.5 : h);
    }

    float value[6] = {0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f};
    float widthFactor = 0, baseFrequency = 265;
    static constexpr int mask = 4095;
    int write = 166, read = 0;
    std::vector<float> left = std::vector<float>(4096), right = std::vector<float>(4096);
    float lastDelayed = 0;
    float sumLevel = 0, differenceLevel = 0;

  private:
    void smooth(float sum, float diff, int frames) {
        const float sumMean = static_cast<float>(static_cast<double>(sum) / frames);
        const float diffMean = static_cast<float>(static_cast<double>(diff) / frames);
        sumLevel = static_cast<float>(sumLevel + (static_cast<double>(sumMean) - sumLevel) * 0.1);
        differenceLevel = static_cast<float>(
            differenceLevel + (static_cast<double>(diffMean) - differenceLevel) * 0.1);
    }
};
