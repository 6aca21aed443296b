// A model of the controller: its matrix from the parameters, every named value a float,
// each step computed in double and rounded once; the frames go through the plug-in's scalar
// reference. Tests run it beside the plug-in.
#pragma once

#include <cmath>

#include "controller/balvetta_reference.h"

class BalvettaModel {
  public:
    enum { width, gain, balance, stability, centerPos, process, phase, invertLeft, invertRight };

    void set(int index, float v) { value[index] = v; }

    // Replacing: what processReplacing writes for one block.
    void run(const float* inL, const float* inR, float* outL, float* outR, int frames) {
        const StereoBlock block{inL, inR, outL, outR};
        RunningSums<4> sums;
        if (!(value[process] >= 0.5f))
            balvettaReferenceBypass(block, frames, false, sums);
        else
            balvettaReference(block, frames, false, matrix(), sums);
    }

  private:
    BalvettaMatrix matrix() const {
        double a[9];
        for (int i = 0; i < 9; ++i) a[i] = value[i];
        const float widthFactor = static_cast<float>((2 * a[width]) * (2 * a[width]) * 0.5);
        const float gainFactor = static_cast<float>(std::pow(10.0, (a[gain] - 0.5) * 1.2));
        const float t = static_cast<float>(0.5 * a[centerPos] + 0.25);
        BalvettaMatrix m;
        m.gainLeft = value[invertLeft] >= 0.5f ? -gainFactor : gainFactor;
        m.gainRight = value[invertRight] >= 0.5f ? -gainFactor : gainFactor;
        m.swap = value[phase] > 0.5f;
        m.width = widthFactor;
        m.balanceLeft = static_cast<float>(2 * a[balance]);
        m.balanceRight = static_cast<float>(2 * (1 - a[balance]));
        m.stabilityLeft = static_cast<float>(2 * a[stability]);
        m.stabilityRight = static_cast<float>(2 * (1 - a[stability]));
        m.centerLeft = static_cast<float>(2.0 * t);
        m.centerRight = static_cast<float>(2.0 * (1.0 - t));
        return m;
    }

    float value[9] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f};
};
