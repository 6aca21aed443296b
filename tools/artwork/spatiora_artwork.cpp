// Kiv Spatiora, the enhancer: process, mode and phase in the button row.
#include "tools/artwork/delay_widener_artwork.h"

PluginArtwork spatioraArtwork(Lettering& lettering) {
    const std::vector<ButtonSeat> buttons = {
        {{70, 151, 115, 165}, "PROCESS"},
        {{130, 151, 175, 165}, "MODE"},
        {{190, 151, 235, 165}, "PHASE"},
    };
    PluginArtwork art{"Kiv_Spatiora", {}, widenerDisplays()};
    art.bitmaps.push_back(
        {128, widenerBackground(lettering, buttons, 184, "Spatiora", "STEREO ENHANCER")});
    art.bitmaps.push_back({134, pack::knob(22, 25, 21.0)});
    art.bitmaps.push_back({135, pack::meterBar(182, 15, 91, 181)});
    art.bitmaps.push_back({136, pack::meterBar(182, 15, 1, 91)});
    art.bitmaps.push_back(
        {137, pack::buttonStates(lettering, 45, 14, {{"PROCESS", false}, {"PROCESS", true}})});
    art.bitmaps.push_back(
        {138, pack::buttonStates(lettering, 45, 14, {{"PHASE", false}, {"PHASE", true}})});
    art.bitmaps.push_back(
        {139, pack::buttonStates(lettering, 45, 14,
                                 {{"MODE 1", true}, {"MODE 2", true}, {"MODE 3", true}})});
    art.bitmaps.push_back({140, pack::aboutPanel(220, 100)});
    return art;
}
