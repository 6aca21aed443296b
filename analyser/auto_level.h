// The automatic level: a peak envelope of the signal's larger of mid and side, and the
// level parameter that zooms the goniometer so that the envelope fills the picture.
#pragma once

// The envelope after a block: instant attack, and a release by 0.11 of the distance per
// block. A block whose peak is not finite (NaN or infinite audio) leaves it as it was,
// so the level stays a number and follows again as soon as finite audio returns.
float autoEnvelopeAfter(float envelope, float peakSum, float peakDifference);

// The level parameter for an envelope, 0 to 1: 0 at full scale, 1 at about -40 dB and
// below (and for an envelope of 0).
float autoLevelFor(float envelope);
