/*
 * Joins the enhancer's library name, effect factory, description, bitmaps and editor layout in one
 * plug-in record.
 */
#include "enhancer/spatiora_plugin.h"

#include "enhancer/spatiora_bitmaps.h"
#include "enhancer/spatiora_editor.h"
#include "enhancer/spatiora_layout.h"

const Plugin spatioraPlugin = {"Kiv_Spatiora", createEffect<SpatioraEffectWithEditor>,
                               &spatioraDescription, &spatioraBitmaps, &spatioraLayout};
