#include "controller/balvetta_effect_with_editor.h"

KIV_PLUGIN_ENTRY(BalvettaEffectWithEditor)
