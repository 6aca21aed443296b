// The look that the four editors share: a flat grey panel, recessed plates, blue slider
// tracks with dot scales, round yellow knobs, yellow meter tracks, bevelled buttons with
// captions, the title strip along the bottom edge and the about panel.
#pragma once

#include <string>
#include <vector>

#include "tools/artwork/canvas.h"
#include "tools/artwork/lettering.h"

namespace pack {

constexpr Rgb kPanel = {192, 194, 198};
constexpr Rgb kPanelLight = {236, 238, 242};
constexpr Rgb kPanelShade = {118, 120, 126};
constexpr Rgb kPlate = {181, 183, 188};
constexpr Rgb kCaption = {60, 60, 60};
constexpr Rgb kYellow = {238, 198, 52};

// The editor's panel: flat grey with a raised outer edge.
Canvas panel(int width, int height);
// A plate sunk into the panel.
void plate(Canvas& canvas, const Box& box);

// The slider track under a horizontal slider of rect whose knob (knobWidth wide, its
// centre knobCentreY below the rect's top) runs from minPos to maxPos: a blue groove
// with a dot at every tenth of the travel.
void horizontalTrack(Canvas& canvas, const Box& rect, int minPos, int maxPos, int knobWidth,
                     int knobCentreY);
// The same for a vertical slider: the knob's top runs from minPos to maxPos.
void verticalTrack(Canvas& canvas, const Box& rect, int minPos, int maxPos, int knobHeight,
                   int knobCentreX);
// A round yellow knob on the transparent key colour, with a groove across the
// direction of travel that marks the position.
Canvas knob(int width, int height, double diameter, bool verticalTravel = false);

// A centre-zero meter bar (width x height) lit between litFrom and litTo (pixels).
Canvas meterBar(int width, int height, int litFrom, int litTo);

// One state of a button: its caption and whether it shows as switched on.
struct ButtonState {
    std::string caption;
    bool lit;
    std::string dimBefore = "";  // words shown dimmed before and after the caption
    std::string dimAfter = "";
};
// The states stacked from the top, each width x stateHeight.
Canvas buttonStates(Lettering& lettering, int width, int stateHeight,
                    const std::vector<ButtonState>& states);
// The yellow bezel and caption that the background carries where a button sits.
void buttonSeat(Canvas& canvas, Lettering& lettering, const Box& button,
                const std::string& caption);

// The product title strip from top to the bottom edge; the title is centred on centreX.
void titleStrip(Canvas& canvas, Lettering& lettering, int top, double centreX, int titleCentreY,
                const std::string& name, const std::string& kind);

// The about panel: plain light grey, raised, with a bevelled edge.
Canvas aboutPanel(int width, int height);

}  // namespace pack
