// What an editor's background shows of its layout table (frame/editor_layout.h): the seats
// of its buttons and switches, the tracks of its sliders, the unlit bars of its meters and
// the title strip under its about panel's hot zone; and the displays that paint a piece of
// the background behind their text.
#pragma once

#include <string>
#include <vector>

#include "frame/editor_layout.h"
#include "tools/artwork/canvas.h"
#include "tools/artwork/lettering.h"
#include "tools/artwork/plugin_artwork.h"

Box boxOf(const CRect& rect);

// Every view with a caption (buttons and the enhancer's mode switch) gets its seat.
void seatButtons(Canvas& background, Lettering& lettering, const EditorLayout& layout);
// A track under every slider, for the given handle.
void trackSliders(Canvas& background, const EditorLayout& layout, const Canvas& handle);
// The unlit bar where every meter sits, so that a meter at rest looks like the panel.
void pasteMeters(Canvas& background, const EditorLayout& layout, const Canvas& unlitBar);
// The title strip from top to the bottom edge, its title on the about panel's hot zone.
void titleStrip(Canvas& background, Lettering& lettering, const EditorLayout& layout, int top,
                const std::string& name, const std::string& kind);

std::vector<DisplayPlacement> displaysOf(const EditorLayout& layout);
