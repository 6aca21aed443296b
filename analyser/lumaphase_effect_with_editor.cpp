/*
 * Builds the analyser together with its editor; the factory returns a new instance as a plain
 * AudioEffect pointer.
 */
#include "analyser/lumaphase_effect_with_editor.h"

#include "analyser/lumaphase_editor.h"
#include "analyser/lumaphase_instance.h"

LumaphaseEffectWithEditor::LumaphaseEffectWithEditor(audioMasterCallback audioMaster)
    : EffectWithEditor(audioMaster) {
    createEditor<LumaphaseEditor>();
}

AudioEffect* makeLumaphaseEffect(audioMasterCallback audioMaster) {
    return new LumaphaseEffectWithEditor(audioMaster);
}
