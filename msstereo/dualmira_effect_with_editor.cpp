#include "msstereo/dualmira_effect_with_editor.h"

// The M-S plug-in's editor is made here, once the editor kit provides it.
DualmiraEffectWithEditor::DualmiraEffectWithEditor(audioMasterCallback audioMaster)
    : EffectWithEditor(audioMaster) {}
