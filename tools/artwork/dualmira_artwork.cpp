// Kiv Dualmira, the M-S plug-in: process and phase in the button row.
#include "msstereo/dualmira_bitmaps.h"
#include "msstereo/dualmira_layout.h"
#include "tools/artwork/delay_widener_artwork.h"
#include "tools/artwork/layout_artwork.h"

PluginArtwork dualmiraArtwork(Lettering& lettering) {
    const EditorLayout& layout = dualmiraLayout;
    PluginArtwork art{"Kiv_Dualmira", {}, displaysOf(layout)};
    art.bitmaps.push_back(
        {kBackgroundBitmap, widenerBackground(lettering, layout, "Dualmira", "M-S STEREO")});
    art.bitmaps.push_back({kHandleBitmap, widenerHandle()});
    art.bitmaps.push_back({kMeterOnBitmap, widenerMeterOn()});
    art.bitmaps.push_back({kMeterOffBitmap, widenerMeterOff()});
    art.bitmaps.push_back(
        {kProcessButtonBitmap,
         pack::buttonStates(lettering, 45, 14, {{"PROCESS", false}, {"PROCESS", true}})});
    art.bitmaps.push_back(
        {kPhaseButtonBitmap,
         pack::buttonStates(lettering, 45, 14, {{"PHASE", false}, {"PHASE", true}})});
    art.bitmaps.push_back({kAboutBitmap, pack::aboutPanel(220, 100)});
    return art;
}
