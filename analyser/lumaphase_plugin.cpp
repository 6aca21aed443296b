/*
 * Joins the effect's factory, description, bitmaps and editor layout into the one constant plug-in
 * record.
 */
#include "analyser/lumaphase_plugin.h"

#include "analyser/lumaphase_bitmaps.h"
#include "analyser/lumaphase_editor.h"
#include "analyser/lumaphase_layout.h"

const Plugin lumaphasePlugin = {"Kiv_Lumaphase", createEffect<LumaphaseEffectWithEditor>,
                                &lumaphaseDescription, &lumaphaseBitmaps, &lumaphaseLayout};
