#include "enhancer/spatiora_bitmaps.h"
#include "enhancer/spatiora_effect_with_editor.h"

// The library's bitmaps are the enhancer's own.
KIV_RESOURCE_MODULE(spatioraBitmaps)

KIV_PLUGIN_ENTRY(SpatioraEffectWithEditor)
