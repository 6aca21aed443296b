#include "controller/balvetta_effect_with_editor.h"

// The controller's editor is made here, once the editor kit provides it.
BalvettaEffectWithEditor::BalvettaEffectWithEditor(audioMasterCallback audioMaster)
    : EffectWithEditor(audioMaster) {}
