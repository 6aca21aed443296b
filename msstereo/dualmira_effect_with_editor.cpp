/*
 * Creates the M-S effect together with its editor, on the heap, and hands it out as a plain
 * AudioEffect pointer.
 */
#include "msstereo/dualmira_effect_with_editor.h"

#include "msstereo/dualmira_editor.h"
#include "msstereo/dualmira_instance.h"

DualmiraEffectWithEditor::DualmiraEffectWithEditor(audioMasterCallback audioMaster)
    : EffectWithEditor(audioMaster) {
    createEditor<DualmiraEditor>();
}

AudioEffect* makeDualmiraEffect(audioMasterCallback audioMaster) {
    return new DualmiraEffectWithEditor(audioMaster);
}
