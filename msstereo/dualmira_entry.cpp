#include "msstereo/dualmira_bitmaps.h"
#include "msstereo/dualmira_effect_with_editor.h"

// The library's bitmaps are the M-S plug-in's own.
KIV_RESOURCE_MODULE(dualmiraBitmaps)

KIV_PLUGIN_ENTRY(DualmiraEffectWithEditor)
