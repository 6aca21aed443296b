#include "tools/artwork/delay_widener_artwork.h"

Canvas widenerBackground(Lettering& lettering, const std::vector<ButtonSeat>& buttons,
                         int hotZoneTop, const char* name, const char* kind) {
    Canvas background = pack::panel(302, 214);
    pack::plate(background, Box{50, 17, 252, 146});
    pack::plate(background, Box{50, 146, 252, 171});
    background.paste(pack::meterBar(182, 15, 0, 0), 60, 25);
    for (int top : {52, 84, 116})
        pack::horizontalTrack(background, Box{60, top, 240, top + 25}, 60, 218, 22, 12);
    for (const ButtonSeat& seat : buttons)
        pack::buttonSeat(background, lettering, seat.rect, seat.caption);
    pack::titleStrip(background, lettering, hotZoneTop - 8, 147.5, hotZoneTop + 10, name, kind);
    return background;
}

std::vector<DisplayPlacement> widenerDisplays() {
    return {
        {{2, 24, 42, 41}, 2, 27},       {{258, 24, 298, 41}, 258, 27},
        {{2, 54, 42, 71}, 2, 59},       {{2, 86, 42, 103}, 2, 91},
        {{2, 118, 42, 135}, 2, 123},    {{258, 54, 322, 71}, 258, 59},
        {{258, 86, 322, 103}, 258, 91}, {{258, 118, 322, 135}, 258, 123},
    };
}
