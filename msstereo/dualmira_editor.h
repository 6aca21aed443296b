// The M-S plug-in's editor: the delay wideners' panel with the process and phase buttons
// and captions that never change.
#pragma once

#include "widener/delay_widener_editor.h"
#include "msstereo/dualmira_effect.h"

// The rows of the M-S plug-in's layout, in drawing order.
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

class DualmiraEditor : public DelayWidenerEditor {
  public:
    static constexpr long kAboutTag = 6;

    explicit DualmiraEditor(DualmiraEffect* effect);

  protected:
    float displayedValue(VstInt32 parameter) const override;

  private:
    DualmiraEffect* dualmira;
};
