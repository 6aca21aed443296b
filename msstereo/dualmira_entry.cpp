#include "msstereo/dualmira_effect_with_editor.h"

KIV_PLUGIN_ENTRY(DualmiraEffectWithEditor)
