// The enhancer as main creates it: the core effect with its editor layer.
#pragma once

#include "enhancer/spatiora_effect.h"
#include "frame/effect_with_editor.h"

class SpatioraEffectWithEditor : public EffectWithEditor<SpatioraEffect> {
  public:
    explicit SpatioraEffectWithEditor(audioMasterCallback audioMaster);
};
