// Kiv Dualmira, the M-S plug-in: process and phase in the button row.
#include "tools/artwork/delay_widener_artwork.h"

PluginArtwork dualmiraArtwork(Lettering& lettering) {
    const std::vector<ButtonSeat> buttons = {
        {{90, 151, 135, 165}, "PROCESS"},
        {{170, 151, 215, 165}, "PHASE"},
    };
    PluginArtwork art{"Kiv_Dualmira", {}, widenerDisplays()};
    art.bitmaps.push_back(
        {128, widenerBackground(lettering, buttons, 182, "Dualmira", "M-S STEREO")});
    art.bitmaps.push_back({134, pack::knob(22, 25, 21.0)});
    art.bitmaps.push_back({135, pack::meterBar(182, 15, 91, 181)});
    art.bitmaps.push_back({136, pack::meterBar(182, 15, 1, 91)});
    art.bitmaps.push_back(
        {137, pack::buttonStates(lettering, 45, 14, {{"PROCESS", false}, {"PROCESS", true}})});
    art.bitmaps.push_back(
        {138, pack::buttonStates(lettering, 45, 14, {{"PHASE", false}, {"PHASE", true}})});
    art.bitmaps.push_back({139, pack::aboutPanel(220, 100)});
    return art;
}
