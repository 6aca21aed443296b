#include "controller/balvetta_bitmaps.h"
#include "controller/balvetta_effect_with_editor.h"

// The library's bitmaps are the controller's own.
KIV_RESOURCE_MODULE(balvettaBitmaps)

KIV_PLUGIN_ENTRY(BalvettaEffectWithEditor)
