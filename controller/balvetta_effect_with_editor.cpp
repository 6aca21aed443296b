/*
 * Constructs the effect through its base, then creates the editor.
 */
#include "controller/balvetta_effect_with_editor.h"

#include "controller/balvetta_editor.h"

BalvettaEffectWithEditor::BalvettaEffectWithEditor(audioMasterCallback audioMaster)
    : EffectWithEditor(audioMaster) {
    createEditor<BalvettaEditor>();
}
