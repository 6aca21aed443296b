#include "enhancer/spatiora_effect_with_editor.h"

// The enhancer's editor is made here, once the editor kit provides it.
SpatioraEffectWithEditor::SpatioraEffectWithEditor(audioMasterCallback audioMaster)
    : EffectWithEditor(audioMaster) {}
