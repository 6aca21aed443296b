// Editor value texts: each takes a display's value and writes its text (at most 16
// characters) into the display's buffer. Numbers are truncated toward zero, never rounded.
#pragma once

#include <cstdint>

void percentToString(float value, char* text);
void decibelToString(float value, char* text);
void decibelNumberToString(float value, char* text);
void frequencyToString(float value, char* text);

// Truncation toward zero into 32 bits; NaN gives 0 and values beyond the range the
// nearest end, where a plain conversion would be undefined.
int32_t truncateToInt(double value);
