#include "tools/artwork/delay_widener_artwork.h"

#include "tools/artwork/layout_artwork.h"

Canvas widenerBackground(Lettering& lettering, const EditorLayout& layout, const char* name,
                         const char* kind) {
    Canvas background = pack::panel(layout.width, layout.height);
    pack::plate(background, Box{50, 17, 252, 146});
    pack::plate(background, Box{50, 146, 252, 171});
    pasteMeters(background, layout, pack::meterBar(182, 15, 0, 0));
    trackSliders(background, layout, widenerHandle());
    seatButtons(background, lettering, layout);
    titleStrip(background, lettering, layout, layout.about.hotZone.top - 8, name, kind);
    return background;
}

Canvas widenerHandle() {
    return pack::knob(22, 25, 21.0);
}

Canvas widenerMeterOn() {
    return pack::meterBar(182, 15, 91, 181);
}

Canvas widenerMeterOff() {
    return pack::meterBar(182, 15, 1, 91);
}
