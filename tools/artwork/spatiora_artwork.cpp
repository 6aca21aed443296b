// Kiv Spatiora, the enhancer: process, mode and phase in the button row.
#include "enhancer/spatiora_bitmaps.h"
#include "enhancer/spatiora_layout.h"
#include "tools/artwork/delay_widener_artwork.h"
#include "tools/artwork/layout_artwork.h"

PluginArtwork spatioraArtwork(Lettering& lettering) {
    const EditorLayout& layout = spatioraLayout;
    PluginArtwork art{"Kiv_Spatiora", {}, displaysOf(layout)};
    art.bitmaps.push_back(
        {kBackgroundBitmap, widenerBackground(lettering, layout, "Spatiora", "STEREO ENHANCER")});
    art.bitmaps.push_back({kHandleBitmap, widenerHandle()});
    art.bitmaps.push_back({kMeterOnBitmap, widenerMeterOn()});
    art.bitmaps.push_back({kMeterOffBitmap, widenerMeterOff()});
    art.bitmaps.push_back(
        {kProcessButtonBitmap,
         pack::buttonStates(lettering, 45, 14, {{"PROCESS", false}, {"PROCESS", true}})});
    art.bitmaps.push_back(
        {kPhaseButtonBitmap,
         pack::buttonStates(lettering, 45, 14, {{"PHASE", false}, {"PHASE", true}})});
    art.bitmaps.push_back(
        {kModeSwitchBitmap,
         pack::buttonStates(lettering, 45, 14,
                            {{"MODE 1", true}, {"MODE 2", true}, {"MODE 3", true}})});
    art.bitmaps.push_back({kAboutBitmap, pack::aboutPanel(220, 100)});
    return art;
}
