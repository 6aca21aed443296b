#include "analyser/lumaphase_bitmaps.h"
#include "analyser/lumaphase_effect_with_editor.h"

// The library's bitmaps are the analyser's own.
KIV_RESOURCE_MODULE(lumaphaseBitmaps)

KIV_PLUGIN_ENTRY(LumaphaseEffectWithEditor)
