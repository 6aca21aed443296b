// The enhancer's editor, laid out from its table (spatiora_layout.h), with its mode switch.
// The caption of the third slider and its display follow the mode: the side gain ("width",
// 100% to 400%) in mode 0, the pre-emphasis ("emph", 0% to 100%) in modes 1 and 2.
#pragma once

#include "enhancer/cycle_switch.h"
#include "enhancer/spatiora_effect.h"
#include "frame/effect_with_editor.h"
#include "frame/layout_editor.h"

class SpatioraEditor : public LayoutEditor {
  public:
    explicit SpatioraEditor(SpatioraEffect* effect);

  protected:
    float displayedValue(VstInt32 parameter) const override;
    float captionWord(const LayoutView& caption) const override;
    CControl* makeOwnView(const LayoutView& view) override;

  private:
    // Mode 0 shows the side gain, the other modes the emphasis itself.
    bool showsSideGain() const;

    SpatioraEffect* spatiora;
};

// The enhancer as a host gets it.
using SpatioraEffectWithEditor = EffectWithEditor<SpatioraEffect, SpatioraEditor>;
