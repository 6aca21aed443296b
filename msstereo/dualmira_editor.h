// The M-S plug-in's editor, laid out from its table (dualmira_layout.h): the width's
// display shows the slider's value, the base frequency's the frequency in Hz.
#pragma once

#include "frame/effect_with_editor.h"
#include "frame/layout_editor.h"
#include "msstereo/dualmira_effect.h"

class DualmiraEditor : public LayoutEditor {
  public:
    explicit DualmiraEditor(DualmiraEffect* effect);

  protected:
    float displayedValue(VstInt32 parameter) const override;

  private:
    DualmiraEffect* dualmira;
};

// The M-S plug-in as a host gets it.
using DualmiraEffectWithEditor = EffectWithEditor<DualmiraEffect, DualmiraEditor>;
