#include "analyser/lumaphase_effect_with_editor.h"

KIV_PLUGIN_ENTRY(LumaphaseEffectWithEditor)
