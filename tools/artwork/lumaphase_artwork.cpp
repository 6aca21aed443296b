// Kiv Lumaphase, the analyser: two bar meters with a dB scale, the goniometer well, a
// vertical level slider and three small switches.
#include <cmath>
#include <string>

#include "analyser/lumaphase_bitmaps.h"
#include "analyser/lumaphase_layout.h"
#include "tools/artwork/layout_artwork.h"
#include "tools/artwork/pack_style.h"

namespace {

// A bar of the analyser's meters: LED rows across a rounded profile.
Canvas analyserBar(const Rgb& edge, const Rgb& centre, const Rgb& gap) {
    // The bar holds 38 lamps of two rows, each with a gap row under it, so its height has to stay
    // a multiple of 3 to end on a gap.
    Canvas bar(5, 114, centre);
    for (int y = 0; y < 114; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Columns 0 to 4 give t = 1, 0.5, 0, 0.5, 1. Squaring leaves the inner columns only a
            // quarter of the way to the edge colour, which makes the bar look round.
            const double t = std::fabs(x - 2.0) / 2.0;
            bar.set(x, y, y % 3 == 2 ? gap : mixRgb(centre, edge, t * t));
        }
    }
    return bar;
}

// The y of a level on the bars, whose scale is the square root of the amplitude.
int levelY(const Box& bar, double decibels) {
    // At 0 dB the share is 1, the bar's top. At -12 dB it is about 0.501, so on a bar 114 high the
    // level falls 57 rows below the top.
    const double share = std::sqrt(std::pow(10.0, decibels / 20.0));
    return bar.top + static_cast<int>(std::lround((bar.bottom - bar.top) * (1.0 - share)));
}

// Only the rows come from bar. The columns of the ticks and captions are fixed, with 31.5 halfway
// between 21 and 42, so a meter moved sideways needs new numbers here.
void drawScale(Canvas& canvas, Lettering& lettering, const Box& bar) {
    struct Mark {
        double decibels;
        const char* text;
    };
    const Mark marks[] = {{0, "0 dB"},  {-3, "-3"},   {-6, "-6"},  {-12, "-12"},
                          {-18, "-18"}, {-24, "-24"}, {-36, "-36"}};
    const TextStyle style{7.0, Weight::kRegular, pack::kCaption, 0.0};
    auto mark = [&](int y, const char* text) {
        canvas.horizontalLine(21, 23, y, pack::kPanelShade);
        canvas.horizontalLine(40, 42, y, pack::kPanelShade);
        // Centres the caption on its tick: a cap height of 5 puts the baseline 3 rows below y.
        lettering.draw(canvas, text, 31.5, y + (lettering.capHeight(style) + 1) / 2, style,
                       Align::kCentre);
    };
    for (const Mark& m : marks) mark(levelY(bar, m.decibels), m.text);
    // Silence has no finite value in decibels, so its mark goes straight to the bar's last row and
    // not through levelY.
    mark(bar.bottom - 1, "-oo");
}

void drawSlot(Canvas& canvas, const Box& meter, const Canvas& unlit) {
    // Sides and bottom only: the meter covers its own top row.
    canvas.verticalLine(meter.left - 1, meter.top, meter.bottom + 1, pack::kPanelShade);
    // A box's right and bottom lie one past its last column and row, so these two lines frame the
    // meter without touching it.
    canvas.verticalLine(meter.right, meter.top, meter.bottom + 1, pack::kPanelLight);
    canvas.horizontalLine(meter.left - 1, meter.right + 1, meter.bottom, pack::kPanelLight);
    canvas.paste(unlit, meter.left, meter.top);
}

Canvas graticule(Lettering& lettering) {
    const Rgb field = {14, 22, 18};
    const Rgb axis = {62, 98, 72};
    const Rgb faint = {34, 56, 42};
    const Rgb ink = {118, 168, 128};
    Canvas canvas(176, 159, field);
    // The centre sits on a half so that a line one pixel wide fills exactly one column (88 to 89)
    // or one row (79 to 80) and does not smear over two.
    const double cx = 88.5, cy = 79.5;
    canvas.paintShape(
        Box{0, 0, 176, 159},
        [&](double x, double y) {
            // A point within half a pixel of radius 60 or 30 belongs to a ring, so both rings come
            // out one pixel wide.
            const double d = std::hypot(x - cx, y - cy);
            return std::fabs(d - 60.0) < 0.5 || std::fabs(d - 30.0) < 0.5;
        },
        [&](double, double) { return faint; });
    canvas.stroke(cx, 0, cx, 159, 1.0, axis);
    canvas.stroke(0, cy, 176, cy, 1.0, axis);
    // The diagonals run from y = -0.5 to 159.5, so that they reach both edges; stroke is given
    // ends that lie off the canvas.
    canvas.stroke(cx - 80, cy - 80, cx + 80, cy + 80, 1.0, faint);
    canvas.stroke(cx + 80, cy - 80, cx - 80, cy + 80, 1.0, faint);
    // Ticks where the rings cross the vertical axis, above and below the centre: 18 pixels long on
    // the outer ring, 10 on the inner.
    for (int side : {-1, 1}) {
        canvas.stroke(cx - 9, cy + side * 60, cx + 9, cy + side * 60, 1.0, axis);
        canvas.stroke(cx - 5, cy + side * 30, cx + 5, cy + side * 30, 1.0, axis);
    }
    const TextStyle style{8.0, Weight::kRegular, ink, 0.0};
    const int cap = lettering.capHeight(style);
    auto label = [&](const char* text, double x, int y, Align align) {
        lettering.draw(canvas, text, x, y + cap / 2, style, align);
    };
    // The captions start 3 pixels beyond the end of their tick: 12 against a half length of 9, and
    // 8 against 5.
    label("100%", cx + 12, static_cast<int>(cy) - 60, Align::kLeft);
    label("50%", cx + 8, static_cast<int>(cy) - 30, Align::kLeft);
    label("50%", cx + 8, static_cast<int>(cy) + 30, Align::kLeft);
    label("100%", cx + 12, static_cast<int>(cy) + 60, Align::kLeft);
    label("+M", cx + 4, 6, Align::kLeft);
    label("-M", cx + 4, 152, Align::kLeft);
    label("+S", 4, static_cast<int>(cy) - 7, Align::kLeft);
    label("-S", 172, static_cast<int>(cy) - 7, Align::kRight);
    label("+L", 6, 8, Align::kLeft);
    label("+R", 170, 8, Align::kRight);
    label("-R", 6, 151, Align::kLeft);
    label("-L", 170, 151, Align::kRight);
    return canvas;
}

}  // namespace

PluginArtwork lumaphaseArtwork(Lettering& lettering) {
    const EditorLayout& layout = lumaphaseLayout;
    const Canvas screen = graticule(lettering);
    const Canvas handle = pack::knob(21, 20, 19.0, true);
    Canvas background = pack::panel(layout.width, layout.height);
    // The same picture is pasted into the background and handed out as the unlit bitmap of both
    // meters, so the two cannot differ in colour.
    const Canvas unlit1 = analyserBar(Rgb{206, 194, 160}, Rgb{236, 226, 196}, Rgb{214, 202, 170});
    const Box meter1 = boxOf(layout.views[kLumaphaseMeter1Row].rect);
    drawSlot(background, meter1, unlit1);
    drawSlot(background, boxOf(layout.views[kLumaphaseMeter2Row].rect), unlit1);
    drawScale(background, lettering, meter1);

    // The goniometer's well, around where it copies its picture.
    const Box view = boxOf(layout.views[kLumaphaseScreenRow].rect);
    // The size comes from the graticule's picture and only the corner from the view, so the well
    // fits what is painted even if the view's rectangle is larger.
    const Box picture{view.left, view.top, view.left + screen.width(), view.top + screen.height()};
    const Box well{picture.left - 2, picture.top - 2, picture.right + 2, picture.bottom + 2};
    background.bevel(well, pack::kPanelShade, pack::kPanelLight);
    background.bevel(well.inset(1), Rgb{70, 72, 78}, Rgb{214, 216, 220});
    // The same colour as the graticule's field; change both together.
    background.fill(picture, Rgb{14, 22, 18});

    trackSliders(background, layout, handle);
    seatButtons(background, lettering, layout);
    titleStrip(background, lettering, layout, 177, "Lumaphase", "STEREO ANALYSER");

    PluginArtwork art{"Kiv_Lumaphase", {}, displaysOf(layout)};
    // The background must stay the first bitmap: the transparency check and the setup picture both
    // take it with bitmaps.front().
    art.bitmaps.push_back({kBackgroundBitmap, background});
    art.bitmaps.push_back({kGraticuleBitmap, screen});
    art.bitmaps.push_back({kLevelHandleBitmap, handle});
    art.bitmaps.push_back(
        {kAutoButtonBitmap,
         pack::buttonStates(lettering, 31, 10, {{"AUTO", false}, {"AUTO", true}})});
    art.bitmaps.push_back(
        {kHoldButtonBitmap,
         pack::buttonStates(lettering, 31, 10, {{"HOLD", false}, {"HOLD", true}})});
    // Both states read "LR SM" and differ only in which word is dimmed, so the words keep their
    // size and place when the button switches.
    art.bitmaps.push_back(
        {kStereoModeButtonBitmap,
         pack::buttonStates(lettering, 34, 10, {{"LR", false, "", "SM"}, {"SM", true, "LR", ""}})});
    // Lit, peak and unlit bars come from one function, so their gap rows line up wherever one bar
    // takes over from another.
    const Canvas lit = analyserBar(Rgb{34, 132, 44}, Rgb{112, 232, 100}, Rgb{28, 104, 36});
    const Canvas peak = analyserBar(Rgb{226, 212, 118}, Rgb{252, 246, 170}, Rgb{222, 206, 112});
    art.bitmaps.push_back({kMeter1LitBitmap, lit});
    art.bitmaps.push_back({kMeter2LitBitmap, lit});
    art.bitmaps.push_back({kMeter1UnlitBitmap, unlit1});
    art.bitmaps.push_back({kMeter2UnlitBitmap, unlit1});
    art.bitmaps.push_back({kMeter1PeakBitmap, peak});
    art.bitmaps.push_back({kMeter2PeakBitmap, peak});
    art.bitmaps.push_back({kAboutBitmap, pack::aboutPanel(220, 100)});
    return art;
}
