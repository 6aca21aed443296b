// The M-S plug-in as main creates it: the core effect with its editor layer.
#pragma once

#include "frame/effect_with_editor.h"
#include "msstereo/dualmira_effect.h"

class DualmiraEffectWithEditor : public EffectWithEditor<DualmiraEffect> {
  public:
    explicit DualmiraEffectWithEditor(audioMasterCallback audioMaster);
};
