// The controller's editor, laid out from its table (balvetta_layout.h): the width's display
// shows the width factor doubled, the gain's the gain factor, and the meters show what
// processing feeds them.
#pragma once

#include "controller/balvetta_effect.h"
#include "frame/effect_with_editor.h"
#include "frame/layout_editor.h"

class BalvettaEditor : public LayoutEditor {
  public:
    explicit BalvettaEditor(BalvettaEffect* effect);

  protected:
    float displayedValue(VstInt32 parameter) const override;

  private:
    BalvettaEffect* balvetta;
};

// The controller as a host gets it.
using BalvettaEffectWithEditor = EffectWithEditor<BalvettaEffect, BalvettaEditor>;
