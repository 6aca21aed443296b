/*
 * Joins the effect's factory, description, bitmaps and editor layout in one constant record.
 */
#include "controller/balvetta_plugin.h"

#include "controller/balvetta_bitmaps.h"
#include "controller/balvetta_editor.h"
#include "controller/balvetta_layout.h"

const Plugin balvettaPlugin = {"Kiv_Balvetta", createEffect<BalvettaEffectWithEditor>,
                               &balvettaDescription, &balvettaBitmaps, &balvettaLayout};
