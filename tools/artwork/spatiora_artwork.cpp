// Kiv Spatiora, the enhancer: process, mode and phase in the button row.
#include "enhancer/spatiora_bitmaps.h"
#include "enhancer/spatiora_description.h"
#include "enhancer/spatiora_layout.h"
#include "tools/artwork/delay_widener_artwork.h"

// The shared widener set comes first and the two pictures of this plug-in's own are appended to
// it, so the order in art.bitmaps is widener pictures, mode switch, about panel.
PluginArtwork spatioraArtwork(Lettering& lettering) {
    PluginArtwork art = widenerArtwork(lettering, spatioraLayout,
                                       {kBackgroundBitmap, kHandleBitmap, kMeterOnBitmap,
                                        kMeterOffBitmap, kProcessButtonBitmap, kPhaseButtonBitmap},
                                       "Kiv_Spatiora", "Spatiora", "STEREO ENHANCER");
    // The mode names are read by index 0 to 2, so the array needs at least three entries, and a
    // further mode would need its own row here.
    art.bitmaps.push_back({kModeSwitchBitmap, pack::buttonStates(lettering, 45, 14,
                                                                 {{spatioraModeNames[0], true},
                                                                  {spatioraModeNames[1], true},
                                                                  {spatioraModeNames[2], true}})});
    art.bitmaps.push_back({kAboutBitmap, pack::aboutPanel(220, 100)});
    return art;
}
