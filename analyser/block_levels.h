// What one block measured of the four signals left, right, left + right, left - right.
#pragma once

struct BlockLevels {
    float left = 0.0f;
    float right = 0.0f;
    float sum = 0.0f;
    float difference = 0.0f;
};
