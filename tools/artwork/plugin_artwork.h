// Each plug-in's bitmaps, by resource id, and the text displays that paint a piece of
// its background behind their text (which must look like the place they sit on).
#pragma once

#include <string>
#include <vector>

#include "tools/artwork/canvas.h"
#include "tools/artwork/lettering.h"

struct Artwork {
    long id;
    Canvas picture;
};

struct DisplayPlacement {
    Box rect;
    int backX, backY;  // the point of the background painted at the display's corner
};

struct PluginArtwork {
    std::string library;
    std::vector<Artwork> bitmaps;
    std::vector<DisplayPlacement> displays;
};

PluginArtwork lumaphaseArtwork(Lettering& lettering);
PluginArtwork spatioraArtwork(Lettering& lettering);
PluginArtwork balvettaArtwork(Lettering& lettering);
PluginArtwork dualmiraArtwork(Lettering& lettering);
