/*
 * Ties the effect's factory to its description, bitmaps and editor layout in one constant record.
 */
#include "msstereo/dualmira_plugin.h"

#include "msstereo/dualmira_bitmaps.h"
#include "msstereo/dualmira_editor.h"
#include "msstereo/dualmira_layout.h"

const Plugin dualmiraPlugin = {"Kiv_Dualmira", createEffect<DualmiraEffectWithEditor>,
                               &dualmiraDescription, &dualmiraBitmaps, &dualmiraLayout};
