// Kiv Balvetta, the controller: two centre-zero meters, five sliders, four switches.
#include "controller/balvetta_bitmaps.h"
#include "controller/balvetta_layout.h"
#include "tools/artwork/layout_artwork.h"
#include "tools/artwork/pack_style.h"

// Paints the background in layers, plates first and then meters, tracks, seats and title, because
// later ones cover earlier ones. It is finished before it joins the list of bitmaps.
PluginArtwork balvettaArtwork(Lettering& lettering) {
    const EditorLayout& layout = balvettaLayout;
    // Made before the background because trackSliders derives the ends and centre lines of the
    // tracks from its size.
    const Canvas handle = pack::knob(22, 25, 21.0);
    Canvas background = pack::panel(layout.width, layout.height);
    pack::plate(background, Box{50, 17, 252, 115});
    // Bottom edges are excluded, so row 115 stays free between the first two boxes, while the
    // second and third meet at 242.
    pack::plate(background, Box{50, 116, 252, 242});
    pack::plate(background, Box{50, 242, 252, 267});
    pasteMeters(background, layout, pack::meterBar(182, 15, 0, 0));
    trackSliders(background, layout, handle);
    seatButtons(background, lettering, layout);
    titleStrip(background, lettering, layout, 273, "Balvetta", "STEREO CONTROLLER");

    PluginArtwork art{"Kiv_Balvetta", {}, displaysOf(layout)};
    art.bitmaps.push_back({kBackgroundBitmap, background});
    art.bitmaps.push_back({kHandleBitmap, handle});
    // Both bars have the size of the one pasted into the background; their ranges meet at 91, half
    // of 182.
    art.bitmaps.push_back({kMeterOnBitmap, pack::meterBar(182, 15, 91, 181)});
    art.bitmaps.push_back({kMeterOffBitmap, pack::meterBar(182, 15, 1, 91)});
    art.bitmaps.push_back(
        {kProcessButtonBitmap,
         pack::buttonStates(lettering, 45, 14, {{"PROCESS", false}, {"PROCESS", true}})});
    art.bitmaps.push_back(
        {kSwapButtonBitmap,
         pack::buttonStates(lettering, 45, 14, {{"SWAP", false}, {"SWAP", true}})});
    art.bitmaps.push_back({kInvertLeftButtonBitmap,
                           pack::buttonStates(lettering, 25, 14, {{"-L", false}, {"-L", true}})});
    art.bitmaps.push_back({kInvertRightButtonBitmap,
                           pack::buttonStates(lettering, 25, 14, {{"-R", false}, {"-R", true}})});
    art.bitmaps.push_back({kAboutBitmap, pack::aboutPanel(220, 100)});
    return art;
}
