// Kiv Balvetta, the controller: two centre-zero meters, five sliders, four switches.
#include "tools/artwork/pack_style.h"
#include "tools/artwork/plugin_artwork.h"

namespace {

struct SliderRow {
    Box rect;
    int handleOffsetY;
};

const SliderRow sliderRows[] = {
    {{60, 52, 240, 78}, 1},   {{60, 84, 240, 110}, 0},  {{60, 148, 240, 174}, 0},
    {{60, 180, 240, 206}, 0}, {{60, 212, 240, 238}, 0},
};

struct ButtonSeat {
    Box rect;
    const char* caption;
};

const ButtonSeat buttonRow[] = {
    {{68, 247, 113, 261}, "PROCESS"},
    {{122, 247, 147, 261}, "-L"},
    {{156, 247, 181, 261}, "-R"},
    {{190, 247, 235, 261}, "SWAP"},
};

}  // namespace

PluginArtwork balvettaArtwork(Lettering& lettering) {
    Canvas background = pack::panel(302, 311);
    pack::plate(background, Box{50, 17, 252, 115});
    pack::plate(background, Box{50, 116, 252, 242});
    pack::plate(background, Box{50, 242, 252, 267});
    const Canvas unlitMeter = pack::meterBar(182, 15, 0, 0);
    background.paste(unlitMeter, 60, 25);
    background.paste(unlitMeter, 60, 121);
    for (const SliderRow& row : sliderRows)
        pack::horizontalTrack(background, row.rect, 60, 218, 22, row.handleOffsetY + 12);
    for (const ButtonSeat& seat : buttonRow)
        pack::buttonSeat(background, lettering, seat.rect, seat.caption);
    pack::titleStrip(background, lettering, 273, 147.5, 292, "Balvetta", "STEREO CONTROLLER");

    PluginArtwork art{"Kiv_Balvetta", {}, {}};
    art.bitmaps.push_back({128, background});
    art.bitmaps.push_back({134, pack::knob(22, 25, 21.0)});
    art.bitmaps.push_back({135, pack::meterBar(182, 15, 91, 181)});
    art.bitmaps.push_back({136, pack::meterBar(182, 15, 1, 91)});
    art.bitmaps.push_back(
        {137, pack::buttonStates(lettering, 45, 14, {{"PROCESS", false}, {"PROCESS", true}})});
    art.bitmaps.push_back(
        {138, pack::buttonStates(lettering, 45, 14, {{"SWAP", false}, {"SWAP", true}})});
    art.bitmaps.push_back(
        {139, pack::buttonStates(lettering, 25, 14, {{"-L", false}, {"-L", true}})});
    art.bitmaps.push_back(
        {140, pack::buttonStates(lettering, 25, 14, {{"-R", false}, {"-R", true}})});
    art.bitmaps.push_back({141, pack::aboutPanel(220, 100)});

    art.displays = {
        {{2, 25, 42, 42}, 2, 28},         {{258, 25, 298, 42}, 258, 28},
        {{2, 55, 42, 72}, 2, 60},         {{2, 86, 42, 103}, 2, 91},
        {{2, 118, 42, 135}, 2, 123},      {{258, 120, 298, 137}, 258, 123},
        {{2, 150, 42, 167}, 2, 155},      {{2, 181, 42, 198}, 2, 187},
        {{2, 212, 42, 229}, 2, 219},      {{258, 55, 322, 72}, 258, 60},
        {{258, 86, 322, 103}, 258, 91},   {{258, 150, 322, 167}, 258, 155},
        {{258, 181, 322, 198}, 258, 187}, {{258, 212, 322, 229}, 258, 219},
    };
    return art;
}
