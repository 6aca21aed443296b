#include "analyser/lumaphase_effect_with_editor.h"

#include "analyser/lumaphase_editor.h"

LumaphaseEffectWithEditor::LumaphaseEffectWithEditor(audioMasterCallback audioMaster)
    : EffectWithEditor(audioMaster) {
    createEditor<LumaphaseEditor>();
}
