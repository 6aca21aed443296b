// The analyser's editor layout, read by its editor and by the artwork generator: the
// goniometer, two bar meters with their channel labels and held-peak readouts, the level
// slider with its dB readout, the AUTO, HOLD and LR/SM switches, on a 302 x 214 background.
#pragma once

#include "frame/captions.h"
#include "frame/editor_layout.h"

// The rows of the layout, in drawing order.
enum LumaphaseEditorRow {
    kLumaphaseScreenRow,
    kLumaphaseMeter1Row,
    kLumaphaseMeter2Row,
    kLumaphaseLevelSliderRow,
    kLumaphaseLevelDisplayRow,
    kLumaphaseChannelLabel1Row,
    kLumaphaseChannelLabel2Row,
    kLumaphaseHeldPeakReadout2Row,
    kLumaphaseHeldPeakReadout1Row,
    kLumaphaseLevelCaptionRow,
    kLumaphaseAutoButtonRow,
    kLumaphaseHoldButtonRow,
    kLumaphaseStereoModeButtonRow,
    kLumaphaseEditorRows
};

// The words of the analyser's labels.
enum LumaphaseWord { kWordLeft, kWordSide, kWordRight, kWordMid, kWordLevel };
extern const CaptionTable lumaphaseCaptions;

extern const EditorLayout lumaphaseLayout;
