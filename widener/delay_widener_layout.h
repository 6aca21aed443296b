// Where the delay wideners' shared views sit on their 302 x 214 panel: the centre-zero
// meter with its S and M captions, and three rows, each a slider with its caption at the
// left and its value display at the right. The enhancer and the M-S plug-in build their
// layout tables from these places, in their own drawing order.
#pragma once

#include "frame/editor_layout.h"

constexpr long kWidenerEditorWidth = 302;
constexpr long kWidenerEditorHeight = 214;
constexpr int kWidenerRows = 3;

// The S caption at the meter's left, or the M caption at its right.
LayoutView widenerEndCaption(bool mid, int word);
LayoutView widenerMeter(long litBitmap, long unlitBitmap);
// Row 0 (width), 1 (base frequency) or 2 (emphasis).
LayoutView widenerCaption(int row, int word, int follows = -1);
LayoutView widenerSlider(int row, int parameter, long handleBitmap, float defaultValue);
LayoutView widenerValueDisplay(int row, int parameter, CParamDisplay::StringConvert convert,
                               int follows = -1);
