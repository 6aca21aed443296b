#include "enhancer/spatiora_effect_with_editor.h"

KIV_PLUGIN_ENTRY(SpatioraEffectWithEditor)
