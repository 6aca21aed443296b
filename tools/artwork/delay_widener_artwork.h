// The enhancer and the M-S plug-in share one panel: a centre-zero meter, three sliders
// and a row of buttons; they differ in the buttons and the title.
#pragma once

#include <vector>

#include "tools/artwork/pack_style.h"
#include "tools/artwork/plugin_artwork.h"

struct ButtonSeat {
    Box rect;
    const char* caption;
};

// The background (bitmap 128) of a 302 x 214 editor with the sliders at y 52, 84 and 116.
Canvas widenerBackground(Lettering& lettering, const std::vector<ButtonSeat>& buttons,
                         int hotZoneTop, const char* name, const char* kind);

// The label and value displays both panels carry.
std::vector<DisplayPlacement> widenerDisplays();
