// The analyser as main creates it: the core effect with its editor layer.
#pragma once

#include "analyser/lumaphase_effect.h"
#include "frame/effect_with_editor.h"

class LumaphaseEffectWithEditor : public EffectWithEditor<LumaphaseEffect> {
  public:
    explicit LumaphaseEffectWithEditor(audioMasterCallback audioMaster);
};
