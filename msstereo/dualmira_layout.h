// The M-S plug-in's editor layout, read by its editor and by the artwork generator: the
// delay wideners' panel with the process and phase buttons and captions that never change.
#pragma once

#include "frame/captions.h"
#include "frame/editor_layout.h"

// The rows of the layout, in drawing order.
enum DualmiraEditorRow {
    kDualmiraSCaptionRow,
    kDualmiraMCaptionRow,
    kDualmiraDepthCaptionRow,
    kDualmiraFreqCaptionRow,
    kDualmiraEmphCaptionRow,
    kDualmiraMeterRow,
    kDualmiraWidthSliderRow,
    kDualmiraWidthDisplayRow,
    kDualmiraBaseFreqSliderRow,
    kDualmiraBaseFreqDisplayRow,
    kDualmiraEmphasisSliderRow,
    kDualmiraEmphasisDisplayRow,
    kDualmiraProcessButtonRow,
    kDualmiraPhaseButtonRow,
    kDualmiraEditorRows
};

// The words of the M-S plug-in's captions.
enum DualmiraWord { kWordS, kWordM, kWordDepth, kWordFreq, kWordEmph };
extern const CaptionTable dualmiraCaptions;

extern const EditorLayout dualmiraLayout;
