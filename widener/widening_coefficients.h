// The coefficients of the delay wideners (the enhancer and the M-S plug-in): the gain of
// the delayed part, the base frequency whose period is the delay, and the delay itself.
#pragma once

#include "vst/aeffect.h"

// 2 v^2: 0 at v = 0, 0.5 at 0.5, 2 at 1.
float widthFactorOf(float value);

// 980 v^2 + 20 Hz: 20 Hz at v = 0, 265 Hz at 0.5, 1000 Hz at 1.
float baseFrequencyOf(float baseFreq);

// One period of the base frequency in samples, truncated, held to 0..mask. A frequency
// that gives no number of samples (NaN) gives 0.
VstInt32 delayDistanceOf(VstInt32 sampleRate, float baseFrequency, VstInt32 mask);

// blockAt22050 samples per 22050 Hz of the rate, in whole steps; rates below 22050 Hz
// (and nonsense rates) get one step, so a line never has zero length.
VstInt32 delayLengthOf(VstInt32 sampleRate, VstInt32 blockAt22050);

// A host's sample rate as a whole number, truncated. A rate that is not finite is no rate
// (0), so it cannot ask for a line of the largest integer's length.
VstInt32 wholeSampleRate(float sampleRate);
