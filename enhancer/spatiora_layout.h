// The enhancer's editor layout, read by its editor and by the artwork generator: the delay
// wideners' panel with the mode switch between the process and phase buttons. The caption
// of the third slider and its display follow the mode.
#pragma once

#include "frame/captions.h"
#include "frame/editor_layout.h"

// The rows of the layout, in drawing order.
enum SpatioraEditorRow {
    kSpatioraMeterRow,
    kSpatioraSCaptionRow,
    kSpatioraMCaptionRow,
    kSpatioraWidthSliderRow,
    kSpatioraWidthDisplayRow,
    kSpatioraDepthCaptionRow,
    kSpatioraBaseFreqSliderRow,
    kSpatioraBaseFreqDisplayRow,
    kSpatioraFreqCaptionRow,
    kSpatioraEmphasisSliderRow,
    kSpatioraEmphasisDisplayRow,
    kSpatioraEmphasisLabelRow,
    kSpatioraProcessButtonRow,
    kSpatioraPhaseButtonRow,
    kSpatioraModeSwitchRow,
    kSpatioraEditorRows
};

// The words of the enhancer's captions.
enum SpatioraWord { kWordS, kWordM, kWordDepth, kWordFreq, kWordEmph, kWordWidth };
extern const CaptionTable spatioraCaptions;

extern const EditorLayout spatioraLayout;
