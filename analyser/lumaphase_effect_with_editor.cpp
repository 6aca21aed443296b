#include "analyser/lumaphase_effect_with_editor.h"

// The analyser's editor is made here, and registers its views with setViews, once the
// editor kit provides it; until then processing runs without views.
LumaphaseEffectWithEditor::LumaphaseEffectWithEditor(audioMasterCallback audioMaster)
    : EffectWithEditor(audioMaster) {}
