// The controller's editor layout, read by its editor and by the artwork generator: five
// sliders with their value displays, four switches, the two centre-zero meters that
// processing feeds and nine captions on a 302 x 311 background.
#pragma once

#include "frame/captions.h"
#include "frame/editor_layout.h"

// The rows of the layout, in drawing order.
enum BalvettaEditorRow {
    kBalvettaSCaptionRow,
    kBalvettaMCaptionRow,
    kBalvettaWidthCaptionRow,
    kBalvettaGainCaptionRow,
    kBalvettaLCaptionRow,
    kBalvettaRCaptionRow,
    kBalvettaBalanceCaptionRow,
    kBalvettaStabilityCaptionRow,
    kBalvettaCenterCaptionRow,
    kBalvettaMidSideMeterRow,
    kBalvettaWidthSliderRow,
    kBalvettaWidthDisplayRow,
    kBalvettaGainSliderRow,
    kBalvettaGainDisplayRow,
    kBalvettaLeftRightMeterRow,
    kBalvettaBalanceSliderRow,
    kBalvettaBalanceDisplayRow,
    kBalvettaStabilitySliderRow,
    kBalvettaStabilityDisplayRow,
    kBalvettaCenterPosSliderRow,
    kBalvettaCenterPosDisplayRow,
    kBalvettaProcessButtonRow,
    kBalvettaSwapButtonRow,
    kBalvettaInvertLeftButtonRow,
    kBalvettaInvertRightButtonRow,
    kBalvettaEditorRows
};

// The words of the controller's captions.
enum BalvettaWord {
    kWordS,
    kWordM,
    kWordL,
    kWordR,
    kWordWidth,
    kWordGain,
    kWordBalance,
    kWordStability,
    kWordCenter
};
extern const CaptionTable balvettaCaptions;

extern const EditorLayout balvettaLayout;
