// The controller as main creates it: the core effect with its editor layer.
#pragma once

#include "controller/balvetta_effect.h"
#include "frame/effect_with_editor.h"

class BalvettaEffectWithEditor : public EffectWithEditor<BalvettaEffect> {
  public:
    explicit BalvettaEffectWithEditor(audioMasterCallback audioMaster);
};
