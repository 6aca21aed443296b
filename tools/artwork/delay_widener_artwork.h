// The enhancer and the M-S plug-in share one panel: a centre-zero meter, three sliders
// and a row of buttons; they differ in the buttons and the title.
#pragma once

#include "frame/editor_layout.h"
#include "tools/artwork/pack_style.h"
#include "tools/artwork/plugin_artwork.h"

// The resource ids of the bitmaps both panels have.
struct WidenerBitmapIds {
    long background, handle, meterOn, meterOff, processButton, phaseButton;
};

// A delay widener's artwork, from its layout: the background, the slider handle, the
// meter's lit and unlit bars and the process and phase buttons; each plug-in adds its own.
PluginArtwork widenerArtwork(Lettering& lettering, const EditorLayout& layout,
                             const WidenerBitmapIds& ids, const char* library, const char* name,
                             const char* kind);
