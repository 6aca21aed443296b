// Kiv Dualmira, the M-S plug-in: process and phase in the button row.
#include "msstereo/dualmira_bitmaps.h"
#include "msstereo/dualmira_layout.h"
#include "tools/artwork/delay_widener_artwork.h"

PluginArtwork dualmiraArtwork(Lettering& lettering) {
    PluginArtwork art = widenerArtwork(lettering, dualmiraLayout,
                                       {kBackgroundBitmap, kHandleBitmap, kMeterOnBitmap,
                                        kMeterOffBitmap, kProcessButtonBitmap, kPhaseButtonBitmap},
                                       "Kiv_Dualmira", "Dualmira", "M-S STEREO");
    art.bitmaps.push_back({kAboutBitmap, pack::aboutPanel(220, 100)});
    return art;
}
