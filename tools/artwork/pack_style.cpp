/*
 * Paints the parts that the editors have in common, using plain colour arithmetic and the drawing
 * calls of Canvas. Functions that return a Canvas make a complete picture of their own; those that
 * take one paint over what is already there, so the caller's order decides what ends up on top.
 * Nothing is remembered between calls. The functions that write captions first shrink the type to
 * the room available, then measure it at that size and place it, so they need a Lettering whose
 * faces are already open.
 */
#include "tools/artwork/pack_style.h"

#include <algorithm>
#include <cmath>

namespace pack {

namespace {

constexpr Rgb kTrackEdge = {24, 38, 86};
// The vertical track uses these two from left to right instead of from top to bottom.
constexpr Rgb kTrackTop = {40, 66, 150};
constexpr Rgb kTrackBottom = {74, 112, 204};
constexpr Rgb kTrackDot = {168, 198, 255};
constexpr Rgb kTrackCentreDot = {236, 244, 255};

constexpr Rgb kMeterEdge = {120, 100, 40};
constexpr Rgb kMeterTop = {250, 236, 156};
constexpr Rgb kMeterBottom = {236, 214, 116};
constexpr Rgb kMeterGap = {222, 198, 100};
constexpr Rgb kLitTop = {246, 128, 40};
constexpr Rgb kLitBottom = {214, 78, 22};
constexpr Rgb kLitGap = {170, 62, 18};

constexpr Rgb kStrip = {44, 47, 54};
constexpr Rgb kStripEdge = {24, 26, 30};
constexpr Rgb kStripText = {238, 238, 234};
constexpr Rgb kStripSmall = {150, 156, 168};

}  // namespace

Canvas panel(int width, int height) {
    Canvas canvas(width, height, kPanel);
    canvas.bevel(Box{0, 0, width, height}, kPanelLight, kPanelShade);
    return canvas;
}

// The bevel has panel's two colours exchanged, which makes the box look sunk instead of raised. It
// comes after the fill, which covers the edge pixels too.
void plate(Canvas& canvas, const Box& box) {
    canvas.fill(box, kPlate);
    canvas.bevel(box, kPanelShade, kPanelLight);
}

void horizontalTrack(Canvas& canvas, const Box& rect, int minPos, int maxPos, int knobWidth,
                     int knobCentreY) {
    // knobCentreY counts from the rect's top, while minPos and maxPos are positions on the canvas
    // itself.
    const double cy = rect.top + knobCentreY;
    const Box groove{rect.left + 3, static_cast<int>(cy) - 4, rect.right - 3,
                     static_cast<int>(cy) + 4};
    canvas.roundedRect(groove, 4.0, kTrackEdge);
    // The groove is 8 rows high, so 6 remain inside its edge; the gradient below divides by that 6
    // and has to follow any change of height.
    const Box inside = groove.inset(1);
    canvas.paintShape(
        inside,
        [&](double x, double y) {
            const double r = 3.0;
            const double dx = std::max({inside.left + r - x, 0.0, x - (inside.right - r)});
            (void)y;
            return dx * dx <= r * r;
        },
        [&](double, double y) { return mixRgb(kTrackTop, kTrackBottom, (y - inside.top) / 6.0); });
    for (int i = 0; i <= 10; ++i) {
        // Each dot marks the knob's centre, not its left edge. With minPos 10, maxPos 110 and a
        // knob 20 wide, the dots run from 20 to 120 with the middle one at 70.
        const double x = minPos + knobWidth / 2.0 + (maxPos - minPos) * i / 10.0;
        if (i == 5)
            canvas.disc(x, cy, 1.7, kTrackCentreDot);
        else
            canvas.disc(x, cy, i == 0 || i == 10 ? 1.4 : 1.1, kTrackDot);
    }
}

// The horizontal track with its axes exchanged, but the groove stops 2 pixels short of the rect's
// ends instead of 3 and the middle dot is not singled out.
void verticalTrack(Canvas& canvas, const Box& rect, int minPos, int maxPos, int knobHeight,
                   int knobCentreX) {
    const double cx = rect.left + knobCentreX;
    const Box groove{static_cast<int>(cx) - 4, rect.top + 2, static_cast<int>(cx) + 4,
                     rect.bottom - 2};
    canvas.roundedRect(groove, 4.0, kTrackEdge);
    const Box inside = groove.inset(1);
    canvas.paintShape(
        inside,
        [&](double x, double y) {
            const double r = 3.0;
            const double dy = std::max({inside.top + r - y, 0.0, y - (inside.bottom - r)});
            (void)x;
            return dy * dy <= r * r;
        },
        [&](double x, double) { return mixRgb(kTrackTop, kTrackBottom, (x - inside.left) / 6.0); });
    for (int i = 0; i <= 10; ++i) {
        // Half the knob's height turns the position of its top into that of its centre, where the
        // position mark is drawn.
        const double y = minPos + knobHeight / 2.0 + (maxPos - minPos) * i / 10.0;
        canvas.disc(cx, y, i == 0 || i == 10 ? 1.4 : 1.1, kTrackDot);
    }
}

Canvas knob(int width, int height, double diameter, bool verticalTravel) {
    Canvas canvas(width, height, kKey);
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    const double r = diameter / 2.0;
    // Hard edge on the key colour (a blended edge would show the key as a fringe).
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distances are taken from pixel centres. A knob 21 wide has cx = 10.5, so column 10
            // lies exactly on the axis.
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Pixels outside the circle keep the key colour they were created with.
            if (d > r) continue;
            Rgb color;
            // The dark rim is 1.1 pixels wide: with a diameter of 19 it starts 8.4 from the
            // centre.
            if (d > r - 1.1) {
                color = Rgb{112, 78, 0};
            } else {
                // Lit from the upper left.
                const double hx = dx + r * 0.35, hy = dy + r * 0.4;
                // Zero at the highlight, up and to the left of the centre, and growing away from
                // it. Towards the lower right it can pass 1 (about 1.01 beside the rim at diameter
                // 19), hence the min below.
                const double light = std::sqrt(hx * hx + hy * hy) / (r * 1.4);
                color = mixRgb(Rgb{255, 246, 178}, Rgb{236, 176, 20}, std::min(1.0, light));
                // A second, softer ring just inside the rim eases the step from the dark edge to
                // the face.
                if (d > r - 2.2) color = mixRgb(color, Rgb{190, 130, 0}, 0.6);
            }
            canvas.set(x, y, color);
        }
    }
    // The mark that shows the position: a short groove across the middle.
    if (!verticalTravel) {
        const int x = width / 2;
        for (int y = static_cast<int>(cy - r + 3); y < static_cast<int>(cy + r - 2); ++y) {
            canvas.set(x - 1, y, Rgb{150, 100, 0});
            canvas.set(x, y, Rgb{255, 250, 214});
        }
    } else {
        // A dark row with a light one under it reads as a groove. On a 21 x 20 knob of diameter 19
        // it fills rows 9 and 10, columns 4 to 17, which keeps it clear of the rim.
        const int y = height / 2;
        for (int x = static_cast<int>(cx - r + 3); x < static_cast<int>(cx + r - 2); ++x) {
            canvas.set(x, y - 1, Rgb{150, 100, 0});
            canvas.set(x, y, Rgb{255, 250, 214});
        }
    }
    return canvas;
}

Canvas meterBar(int width, int height, int litFrom, int litTo) {
    Canvas canvas(width, height, kMeterTop);
    for (int y = 1; y < height - 1; ++y) {
        // Runs from 0 on the first inner row to 1 on the last. The height must be more than 3,
        // since at 3 the divisor is zero.
        const double t = (y - 1) / double(height - 3);
        for (int x = 1; x < width - 1; ++x) {
            // litTo itself is not lit, and litFrom equal to litTo gives a wholly unlit bar.
            const bool lit = x >= litFrom && x < litTo;
            // Gaps are counted from the bar's left edge and not from litFrom, so bars with
            // different lit ranges keep their segments in the same columns.
            const bool gap = x % 4 == 3;
            Rgb color = lit ? mixRgb(kLitTop, kLitBottom, t) : mixRgb(kMeterTop, kMeterBottom, t);
            if (gap) color = lit ? kLitGap : kMeterGap;
            canvas.set(x, y, color);
        }
    }
    canvas.bevel(Box{0, 0, width, height}, kMeterEdge, Rgb{252, 244, 200});
    // The centre mark.
    const int centre = width / 2;
    // Drawn last so that it shows over lit, unlit and gap columns alike; in a bar 12 high it takes
    // rows 1, 2, 9 and 10.
    for (int y : {1, 2, height - 3, height - 2}) canvas.set(centre, y, kMeterEdge);
    return canvas;
}

Canvas buttonStates(Lettering& lettering, int width, int stateHeight,
                    const std::vector<ButtonState>& states) {
    Canvas canvas(width, stateHeight * static_cast<int>(states.size()), kPanel);
    for (size_t i = 0; i < states.size(); ++i) {
        const ButtonState& state = states[i];
        // States follow the order of the vector: with a stateHeight of 10, state 1 takes rows 10
        // to 19.
        const Box box{0, static_cast<int>(i) * stateHeight, width,
                      static_cast<int>(i + 1) * stateHeight};
        const Rgb top = state.lit ? Rgb{255, 222, 96} : Rgb{226, 224, 216};
        const Rgb bottom = state.lit ? Rgb{242, 168, 30} : Rgb{194, 192, 184};
        canvas.verticalGradient(box.inset(1), top, bottom);
        canvas.outline(box, state.lit ? Rgb{96, 62, 8} : Rgb{74, 74, 78});
        canvas.bevel(box.inset(1), state.lit ? Rgb{255, 244, 186} : Rgb{250, 250, 246},
                     state.lit ? Rgb{196, 124, 16} : Rgb{150, 148, 140});
        const Rgb ink = state.lit ? Rgb{44, 26, 0} : Rgb{56, 56, 62};
        // These sizes are upper limits; fittingSize may lower them for a long caption.
        TextStyle style{stateHeight >= 14 ? 9.5 : 7.5, Weight::kBold, ink, 0.0};
        // The caption in full ink; words around it (the other choice) dimmed.
        const std::string before = state.dimBefore.empty() ? "" : state.dimBefore + " ";
        // The joining space belongs to the dimmed part, so without a neighbouring word nothing is
        // added and the caption stays centred.
        const std::string after = state.dimAfter.empty() ? "" : " " + state.dimAfter;
        style.size = lettering.fittingSize(before + state.caption + after, style, width - 6);
        // Copied only after the size is settled, so that dimmed and full words share one size and
        // the widths measured with style hold for both.
        TextStyle dim = style;
        dim.color = mixRgb(ink, state.lit ? Rgb{255, 206, 80} : Rgb{214, 212, 204}, 0.62);
        const int w = lettering.width(before + state.caption + after, style);
        const int baseline = box.top + (box.height() + lettering.capHeight(style)) / 2;
        // The three pieces are centred as one text: 20 pixels of text in a button 31 wide start at
        // column 6.
        int x = box.left + (box.width() - w + 1) / 2;
        lettering.draw(canvas, before, x, baseline, dim);
        x += lettering.width(before, style);
        lettering.draw(canvas, state.caption, x, baseline, style);
        x += lettering.width(state.caption, style);
        lettering.draw(canvas, after, x, baseline, dim);
    }
    return canvas;
}

void buttonSeat(Canvas& canvas, Lettering& lettering, const Box& button,
                const std::string& caption) {
    const Box bezel{button.left - 2, button.top - 2, button.right + 2, button.bottom + 2};
    // Three layers, each covering the middle of the one before: what stays visible is a dark
    // outline and a yellow ring, one pixel each, around the face.
    canvas.roundedRect(bezel, 2.5, Rgb{120, 96, 20});
    canvas.roundedRect(bezel.inset(1), 2.0, kYellow);
    canvas.fill(button, Rgb{206, 204, 196});
    TextStyle style{9.5, Weight::kBold, kCaption, 0.0};
    style.size = lettering.fittingSize(caption, style, button.width() - 6);
    lettering.drawCentred(canvas, caption, button, style);
}

void titleStrip(Canvas& canvas, Lettering& lettering, int top, double centreX, int titleCentreY,
                const std::string& name, const std::string& kind) {
    const Box strip{3, top, canvas.width() - 3, canvas.height() - 3};
    canvas.roundedRect(strip, 3.0, kStripEdge);
    canvas.roundedRect(strip.inset(1), 2.5, kStrip);
    // The ends are drawn in by 3 to keep the line off the rounded corners.
    canvas.horizontalLine(strip.left + 3, strip.right - 3, strip.top + 1, kYellow);
    canvas.horizontalLine(3, canvas.width() - 3, top - 1, kPanelShade);

    // "Kiv" in the pack's yellow, the plug-in's name in white.
    const TextStyle brand{15.0, Weight::kBold, kYellow, 0.3};
    const TextStyle title{15.0, Weight::kBold, kStripText, 0.3};
    // The trailing space is the gap before the plug-in's name, and it counts in the widths below.
    const std::string maker = "Kiv ";
    const int width = lettering.width(maker, brand) + lettering.width(name, title);
    const int baseline = titleCentreY + (lettering.capHeight(title) + 1) / 2;
    // Rounded down so that the title starts on a whole pixel: centre 100 and width 61 give 69.
    const double left = std::floor(centreX - width / 2.0);
    lettering.draw(canvas, maker, left, baseline, brand);
    lettering.draw(canvas, name, left + lettering.width(maker, brand), baseline, title);

    // The pack's name at the left, what the plug-in is at the right.
    TextStyle small{7.5, Weight::kBold, kStripSmall, 1.0};
    const int smallBaseline = titleCentreY + (lettering.capHeight(small) + 1) / 2;
    lettering.draw(canvas, "QUARTELO", strip.left + 7, smallBaseline, small);
    // What is left between the title and the right margin, less a gap of 10. With strip.right at
    // 297 and the title ending at 180 that is 100 pixels.
    const int room = strip.right - 7 - static_cast<int>(left + width) - 10;
    // Only the right-hand text shrinks, as the left one is already drawn. Both keep the baseline
    // worked out for the full size, so they stay on one line.
    small.size = lettering.fittingSize(kind, small, room);
    lettering.draw(canvas, kind, strip.right - 7, smallBaseline, small, Align::kRight);
}

Canvas aboutPanel(int width, int height) {
    Canvas canvas(width, height, Rgb{212, 212, 210});
    const Box all{0, 0, width, height};
    // Three nested rings, one pixel further in each time: a dark outline, a strong bevel and a
    // fainter one.
    canvas.outline(all, Rgb{90, 90, 92});
    canvas.bevel(all.inset(1), Rgb{255, 255, 255}, Rgb{128, 128, 130});
    canvas.bevel(all.inset(2), Rgb{240, 240, 238}, Rgb{170, 170, 170});
    return canvas;
}

}  // namespace pack
