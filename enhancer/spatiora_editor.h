// The enhancer's editor: the delay wideners' panel with the mode switch between the
// process and phase buttons. The caption of the third slider and its display follow the
// mode: the side gain ("width", 100% to 400%) in mode 0, the pre-emphasis ("emph", 0% to
// 100%) in modes 1 and 2.
#pragma once

#include "enhancer/cycle_switch.h"
#include "enhancer/spatiora_effect.h"
#include "widener/delay_widener_editor.h"

// The rows of the enhancer's layout, in drawing order.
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

class SpatioraEditor : public DelayWidenerEditor {
  public:
    static constexpr long kAboutTag = 7;

    explicit SpatioraEditor(SpatioraEffect* effect);

    CycleSwitch* modeSwitch() const {
        return static_cast<CycleSwitch*>(view(kSpatioraModeSwitchRow));
    }
    CParamDisplay* emphasisLabel() const {
        return static_cast<CParamDisplay*>(view(kSpatioraEmphasisLabelRow));
    }

  protected:
    float displayedValue(VstInt32 parameter) const override;
    float captionWord(const WidenerView& caption) const override;
    CControl* makeOwnControl(const WidenerView& view, CBitmap* bitmap) override;

  private:
    // Mode 0 shows the side gain, the other modes the emphasis itself.
    bool showsSideGain() const;

    SpatioraEffect* spatiora;
};
