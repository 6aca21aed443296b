// The setup program's background: the four plug-ins' panels over an evening sky under a
// title line naming the pack and its maker, reduced to 256 colours by median cut because
// the program shows it as an 8-bit bitmap. Its icon: the four panels in a square.
#include "tools/artwork/setup_artwork.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/artwork/pack_style.h"
#include "tools/artwork/plugin_artwork.h"
#include "tools/bitmaps/bmp_headers.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr Rgb kSkyTop = {14, 20, 60};  // the colour the setup window fills around the picture
constexpr Rgb kSkyMiddle = {58, 86, 160};
constexpr Rgb kHorizon = {236, 170, 120};

// Area-averaged reduction of a panel by factor (below 1).
Canvas reduced(const Canvas& source, double factor) {
    const int w = static_cast<int>(std::lround(source.width() * factor));
    const int h = static_cast<int>(std::lround(source.height() * factor));
    Canvas out(w, h, Rgb{0, 0, 0});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Each target pixel averages its own block of source pixels. Five columns reduced to
            // three give the blocks 0-0, 1-2 and 3-4, with none skipped or counted twice. The max
            // keeps every block at least one column wide, so n cannot be zero below.
            const int x0 = x * source.width() / w,
                      x1 = std::max(x0 + 1, (x + 1) * source.width() / w);
            const int y0 = y * source.height() / h,
                      y1 = std::max(y0 + 1, (y + 1) * source.height() / h);
            long r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    const Rgb c = source.get(sx, sy);
                    r += c.r, g += c.g, b += c.b;
                }
            // The integer division drops the fraction, so a mean can be up to one step darker than
            // the exact value.
            out.set(x, y,
                    Rgb{static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)});
        }
    }
    return out;
}

void sky(Canvas& canvas) {
    // The two gradients meet at row 300 in the same colour, so no seam shows there.
    canvas.verticalGradient(Box{0, 0, kWidth, 300}, kSkyTop, kSkyMiddle);
    canvas.verticalGradient(Box{0, 300, kWidth, kHeight}, kSkyMiddle, kHorizon);
    // Soft clouds: flattened discs blended in faintly.
    struct Cloud {
        double x, y, rx, ry, alpha;
    };
    const Cloud clouds[] = {{90, 150, 120, 16, 0.18},  {470, 120, 150, 14, 0.15},
                            {300, 250, 180, 18, 0.12}, {560, 330, 110, 12, 0.16},
                            {120, 400, 160, 14, 0.18}, {420, 440, 200, 12, 0.14}};
    for (const Cloud& c : clouds)
        for (int y = static_cast<int>(c.y - c.ry); y <= c.y + c.ry; ++y)
            for (int x = static_cast<int>(c.x - c.rx); x <= c.x + c.rx; ++x) {
                // Some clouds reach past the picture: the one at x = 560 with a half width of 110
                // would end at 670.
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                const double dx = (x - c.x) / c.rx, dy = (y - c.y) / c.ry;
                // The squared distance in units of the cloud's radii: 0 at the centre and 1 on the
                // rim, whatever the flattening.
                const double d = dx * dx + dy * dy;
                // The white fades out towards the rim. In the first cloud, 60 columns from the
                // centre, d is 0.25 and the strength 0.18 * 0.75 = 0.135.
                if (d < 1.0) canvas.blend(x, y, Rgb{255, 255, 255}, c.alpha * (1.0 - d));
            }
}

// A panel with a soft shadow below and to the right.
void placePanel(Canvas& canvas, const Canvas& panel, int x, int y) {
    // Six copies of the panel's box, shifted by 1 to 6 pixels, add up. Beside the panel all six
    // overlap and leave about 65% of the sky (0.93 to the sixth power); at the outer edge only one
    // does, which leaves 93%.
    for (int i = 6; i >= 1; --i) {
        const Box shadow{x + i, y + i, x + panel.width() + i, y + panel.height() + i};
        for (int sy = shadow.top; sy < shadow.bottom; ++sy)
            for (int sx = shadow.left; sx < shadow.right; ++sx)
                if (sx < kWidth && sy < kHeight) canvas.blend(sx, sy, Rgb{0, 0, 16}, 0.07);
    }
    // The shadows also darken the area under the panel, so the panel has to be pasted after them.
    canvas.paste(panel, x, y);
}

Canvas background(Lettering& lettering) {
    Canvas canvas(kWidth, kHeight, kSkyTop);
    sky(canvas);

    // The title line: the pack in white and the maker in the pack's yellow.
    const TextStyle title{34.0, Weight::kBold, Rgb{250, 250, 246}, 0.5};
    const TextStyle maker{34.0, Weight::kBold, pack::kYellow, 0.5};
    const TextStyle line{13.0, Weight::kRegular, Rgb{196, 208, 236}, 1.2};
    const std::string brand = "Kiv ", name = "Quartelo";
    const int width = lettering.width(brand, maker) + lettering.width(name, title);
    const double left = std::floor((kWidth - width) / 2.0);
    lettering.draw(canvas, brand, left, 56, maker);
    lettering.draw(canvas, name, left + lettering.width(brand, maker), 56, title);
    lettering.draw(canvas, "FOUR STEREO-IMAGE PLUG-INS BY KIV", kWidth / 2.0, 80, line,
                   Align::kCentre);

    // The four panels at 0.6 of their size: analyser and enhancer above, controller and
    // M-S plug-in below.
    const double factor = 0.6;
    // Runs the whole drawing of the plug-in again and keeps only its first bitmap, the background.
    // reduced returns a picture of its own, so nothing refers to the temporary artwork afterwards.
    const Canvas lumaphase = reduced(lumaphaseArtwork(lettering).bitmaps.front().picture, factor);
    const Canvas spatiora = reduced(spatioraArtwork(lettering).bitmaps.front().picture, factor);
    const Canvas balvetta = reduced(balvettaArtwork(lettering).bitmaps.front().picture, factor);
    const Canvas dualmira = reduced(dualmiraArtwork(lettering).bitmaps.front().picture, factor);
    // Both columns are laid out with the analyser's width: at 250 pixels leftX is 52 and rightX
    // 338. A narrower panel starts at the left of its column.
    const int gap = 36, leftX = (kWidth - 2 * lumaphase.width() - gap) / 2;
    const int rightX = leftX + lumaphase.width() + gap;
    placePanel(canvas, lumaphase, leftX, 104);
    placePanel(canvas, spatiora, rightX, 104);
    placePanel(canvas, balvetta, leftX, 104 + lumaphase.height() + 22);
    // Centres this panel on the height of its neighbour: 120 against 100 moves it down by 10. That
    // holds while the two upper panels are equally high.
    placePanel(canvas, dualmira, rightX,
               104 + spatiora.height() + 22 + (balvetta.height() - dualmira.height()) / 2);
    return canvas;
}

struct Colour {
    // Red, green, blue. An array, so that the median cut can pick a channel by its index.
    uint8_t c[3];
};

// Median cut: the box of colours with the widest channel (weighted by its pixel count) is
// split at the median of that channel until there are 256 boxes; each box's mean colour is
// a palette entry.
std::vector<Colour> medianCutPalette(const std::vector<Colour>& pixels) {
    // Starts with one box holding every pixel, repeats included, so a colour that fills much of
    // the picture weighs more in the splits and the means.
    std::vector<std::vector<Colour>> boxes{pixels};
    // Returns the widest range among the three channels and stores which one it was; on a tie the
    // earlier channel stays.
    auto spread = [](const std::vector<Colour>& box, int& channel) {
        int best = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 255, hi = 0;
            for (const Colour& c : box)
                lo = std::min<int>(lo, c.c[ch]), hi = std::max<int>(hi, c.c[ch]);
            if (hi - lo > best) best = hi - lo, channel = ch;
        }
        return best;
    };
    while (boxes.size() < 256) {
        size_t pick = 0;
        double pickScore = -1.0;
        int pickChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            int channel = 0;
            const int s = spread(boxes[i], channel);
            // The square root lets size count for less than range: 40 steps over 100 pixels score
            // 400 and beat 100 steps over 9 pixels with 300. A box of one colour scores 0.
            const double score = s == 0 ? 0.0 : s * std::sqrt(static_cast<double>(boxes[i].size()));
            if (score > pickScore) pickScore = score, pick = i, pickChannel = channel;
        }
        // Every box is down to a single colour, so a picture with few colours ends here with fewer
        // than 256 boxes.
        if (pickScore <= 0.0) break;
        // This reference is valid only until the push_back below, which may move the boxes in
        // memory; finish with box before that call.
        std::vector<Colour>& box = boxes[pick];
        // A box with a range above 0 has at least two pixels, so neither half is empty and the
        // means below have something to divide by.
        const size_t middle = box.size() / 2;
        // Only the split matters, not the full order. Pixels equal to the median may end up on
        // either side.
        std::nth_element(
            box.begin(), box.begin() + middle, box.end(),
            [&](const Colour& a, const Colour& b) { return a.c[pickChannel] < b.c[pickChannel]; });
        std::vector<Colour> upper(box.begin() + middle, box.end());
        box.resize(middle);
        boxes.push_back(std::move(upper));
    }
    std::vector<Colour> palette;
    for (const std::vector<Colour>& box : boxes) {
        double sum[3] = {0, 0, 0};
        for (const Colour& c : box)
            for (int ch = 0; ch < 3; ++ch) sum[ch] += c.c[ch];
        Colour mean;
        for (int ch = 0; ch < 3; ++ch)
            mean.c[ch] = static_cast<uint8_t>(std::lround(sum[ch] / box.size()));
        palette.push_back(mean);
    }
    // Filled up with black because the file header announces 256 entries.
    palette.resize(256, Colour{{0, 0, 0}});
    return palette;
}

uint8_t nearest(const std::vector<Colour>& palette, const Colour& c) {
    int best = 0;
    // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry is taken at
    // once.
    long bestDistance = 1L << 30;
    for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
        long d = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const long e = static_cast<long>(palette[i].c[ch]) - c.c[ch];
            d += e * e;
        }
        // On a tie the lower index wins, so the black filling at the end never displaces an equal
        // earlier entry.
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return static_cast<uint8_t>(best);
}

std::vector<uint8_t> eightBitBmp(const Canvas& canvas) {
    std::vector<Colour> pixels;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgb c = canvas.get(x, y);
            pixels.push_back(Colour{
                {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)}});
        }
    const std::vector<Colour> palette = medianCutPalette(pixels);
    // Rows of a BMP take a multiple of four bytes: a width of 5 gives 8, while 640 stays 640.
    const int stride = (canvas.width() + 3) / 4 * 4;
    const uint32_t imageSize = static_cast<uint32_t>(stride * canvas.height());
    std::vector<uint8_t> out;
    bmpFileHeaders(out, canvas.width(), canvas.height(), 8, imageSize, 256);
    for (const Colour& c : palette) {
        // Palette entries are stored blue, green, red and a zero byte.
        out.push_back(c.c[2]);
        out.push_back(c.c[1]);
        out.push_back(c.c[0]);
        out.push_back(0);
    }
    // A BMP with positive height starts with its bottom row, while pixels was filled from the top.
    for (int y = canvas.height() - 1; y >= 0; --y) {
        // Searches the whole palette for each pixel, at 640 x 480 nearly 79 million comparisons,
        // so this loop is the slow part of writing the picture.
        for (int x = 0; x < canvas.width(); ++x)
            out.push_back(nearest(palette, pixels[static_cast<size_t>(y) * canvas.width() + x]));
        for (int x = canvas.width(); x < stride; ++x) out.push_back(0);
    }
    return out;
}

// The icon's picture: four small grey panels with a yellow knob each on the sky colour.
Canvas iconPicture() {
    Canvas canvas(32, 32, kSkyTop);
    canvas.roundedRect(Box{0, 0, 32, 32}, 5.0, kSkyMiddle);
    canvas.roundedRect(Box{1, 1, 31, 31}, 4.5, kSkyTop);
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row. The panels span 4 to 14 and 17 to 27, which
        // leaves 2 pixels between them and 4 around.
        const Box panel = Box{4, 4, 15, 15}.moved(i % 2 * 13, i / 2 * 13);
        canvas.fill(panel, pack::kPanel);
        canvas.bevel(panel, pack::kPanelLight, pack::kPanelShade);
        // The knob moves 1.3 pixels further right in each panel. The last ends 9.6 from its
        // panel's left edge, still within the 11.
        canvas.disc(panel.left + 3.5 + i * 1.3, panel.centreY(), 2.2, pack::kYellow);
    }
    return canvas;
}

// A 32 x 32 icon file in 32 bits a pixel, opaque.
std::vector<uint8_t> iconFile(const Canvas& canvas) {
    // The width serves as the height too, so the canvas must be square.
    const int size = canvas.width();
    // The mask has one bit a pixel in rows of whole 32-bit words: 4 bytes by 32 rows is 128. With
    // 4096 bytes of colour and a header of 40 the entry comes to 4264.
    const uint32_t maskSize = static_cast<uint32_t>((size + 31) / 32 * 4 * size);
    const uint32_t imageSize = static_cast<uint32_t>(size * size * 4);
    const uint32_t entrySize = 40 + imageSize + maskSize;
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);  // icon
    put16(out, 1);  // one image
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);   // planes
    put16(out, 32);  // bits
    put32(out, entrySize);
    // Where the image begins: after the 6-byte file header and its single 16-byte directory entry.
    // A second image would move it.
    put32(out, 6 + 16);
    // The height is doubled because an icon's header counts the rows of the colour picture and of
    // the mask together.
    infoHeader(out, size, size * 2, 32, imageSize + maskSize, 0);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const Rgb c = canvas.get(x, y);
            out.push_back(static_cast<uint8_t>(c.b));
            out.push_back(static_cast<uint8_t>(c.g));
            out.push_back(static_cast<uint8_t>(c.r));
            out.push_back(255);
        }
    out.insert(out.end(), maskSize, 0);  // every pixel drawn
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    // If the file did not open, the && stops before fwrite is given a null file.
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here after
    // fwrite has reported success.
    if (file && std::fclose(file) != 0) error = "cannot write " + path;
    if (!written) error = "cannot write " + path;
    return written && error.empty();
}

}  // namespace

// The folder must already exist, since fopen does not create it. If the background cannot be
// written the icon is not attempted, and error tells which file failed.
bool writeSetupArtwork(Lettering& lettering, const std::string& folder, std::string& error) {
    return writeFile(folder + "/background3.bmp", eightBitBmp(background(lettering)), error) &&
           writeFile(folder + "/105.ico", iconFile(iconPicture()), error);
}
