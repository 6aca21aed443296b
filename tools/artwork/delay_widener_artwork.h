// The enhancer and the M-S plug-in share one panel: a centre-zero meter, three sliders
// and a row of buttons; they differ in the buttons and the title.
#pragma once

#include "frame/editor_layout.h"
#include "tools/artwork/pack_style.h"
#include "tools/artwork/plugin_artwork.h"

// The background of a delay widener's editor, from its layout.
Canvas widenerBackground(Lettering& lettering, const EditorLayout& layout, const char* name,
                         const char* kind);
// The slider handle, and the meter's lit and unlit bars, of both panels.
Canvas widenerHandle();
Canvas widenerMeterOn();
Canvas widenerMeterOff();
