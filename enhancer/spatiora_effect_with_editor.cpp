/*
 * Builds the enhancer with its editor attached and hands it out as a plain AudioEffect, which the
 * caller then owns.
 */
#include "enhancer/spatiora_effect_with_editor.h"

#include "enhancer/spatiora_editor.h"
#include "enhancer/spatiora_instance.h"

SpatioraEffectWithEditor::SpatioraEffectWithEditor(audioMasterCallback audioMaster)
    : EffectWithEditor(audioMaster) {
    createEditor<SpatioraEditor>();
}

AudioEffect* makeSpatioraEffect(audioMasterCallback audioMaster) {
    return new SpatioraEffectWithEditor(audioMaster);
}
