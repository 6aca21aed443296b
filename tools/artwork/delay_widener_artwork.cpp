/*
 * Builds the panel and bitmaps that two plug-ins have in common, with the layout, ids and title
 * passed in. The background is painted from the plates up and then listed with the handle, meter
 * bars and button states; the caller can append further bitmaps to the result, as dualmiraArtwork
 * does.
 */
#include "tools/artwork/delay_widener_artwork.h"

#include "tools/artwork/layout_artwork.h"

PluginArtwork widenerArtwork(Lettering& lettering, const EditorLayout& layout,
                             const WidenerBitmapIds& ids, const char* library, const char* name,
                             const char* kind) {
    const Canvas handle = pack::knob(22, 25, 21.0);
    Canvas background = pack::panel(layout.width, layout.height);
    pack::plate(background, Box{50, 17, 252, 146});
    pack::plate(background, Box{50, 146, 252, 171});
    pasteMeters(background, layout, pack::meterBar(182, 15, 0, 0));
    trackSliders(background, layout, handle);
    seatButtons(background, lettering, layout);
    // The strip follows the layout: a hot zone starting at 280 puts its top at 272.
    titleStrip(background, lettering, layout, layout.about.hotZone.top - 8, name, kind);

    PluginArtwork art{library, {}, displaysOf(layout)};
    art.bitmaps.push_back({ids.background, background});
    art.bitmaps.push_back({ids.handle, handle});
    art.bitmaps.push_back({ids.meterOn, pack::meterBar(182, 15, 91, 181)});
    art.bitmaps.push_back({ids.meterOff, pack::meterBar(182, 15, 1, 91)});
    art.bitmaps.push_back(
        {ids.processButton,
         pack::buttonStates(lettering, 45, 14, {{"PROCESS", false}, {"PROCESS", true}})});
    art.bitmaps.push_back(
        {ids.phaseButton,
         pack::buttonStates(lettering, 45, 14, {{"PHASE", false}, {"PHASE", true}})});
    return art;
}
