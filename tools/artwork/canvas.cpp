/*
 * Paints pixels, lines, gradients and anti-aliased shapes into an RGB image. Lines, fills and
 * pastes end in set, which clips to the image and clamps the channels, so they may reach past the
 * edges. The curved shapes hand paintShape a bounding box and an inside test; it counts the sample
 * points that hit and passes that share to blend as the weight.
 */
#include "tools/artwork/canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Clamps before rounding, so the result lies in 0..255; 127.5 becomes 128.
int clampByte(double v) {
    return static_cast<int>(std::lround(std::min(255.0, std::max(0.0, v))));
}

constexpr int kSamples = 4;

}  // namespace

// A t outside 0..1 runs past the two colours until the channels clamp: from 100 to 200, t = 2
// gives 300 and so 255.
Rgb mixRgb(const Rgb& a, const Rgb& b, double t) {
    return Rgb{clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t),
               clampByte(a.b + (b.b - a.b) * t)};
}

Rgb scaleRgb(const Rgb& c, double factor) {
    return Rgb{clampByte(c.r * factor), clampByte(c.g * factor), clampByte(c.b * factor)};
}

Canvas::Canvas(int width, int height, const Rgb& color) : image(width, height) {
    fill(Box{0, 0, width, height}, color);
}

// Makes no range check of its own; blend tests the point first and paste stays within the source's
// size.
Rgb Canvas::get(int x, int y) const {
    const uint8_t* p = image.at(x, y);
    return Rgb{p[0], p[1], p[2]};
}

void Canvas::set(int x, int y, const Rgb& color) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    uint8_t* p = image.at(x, y);
    p[0] = static_cast<uint8_t>(clampByte(color.r));
    p[1] = static_cast<uint8_t>(clampByte(color.g));
    p[2] = static_cast<uint8_t>(clampByte(color.b));
}

void Canvas::blend(int x, int y, const Rgb& color, double alpha) {
    if (x < 0 || y < 0 || x >= width() || y >= height() || alpha <= 0.0) return;
    set(x, y, alpha >= 1.0 ? color : mixRgb(get(x, y), color, alpha));
}

void Canvas::fill(const Box& box, const Rgb& color) {
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) set(x, y, color);
}

void Canvas::verticalGradient(const Box& box, const Rgb& top, const Rgb& bottom) {
    // The last row is box.height() - 1 steps below the first, so it gets exactly the bottom
    // colour; the minimum of 1 keeps a one-row box from dividing by zero.
    const int span = std::max(1, box.height() - 1);
    for (int y = box.top; y < box.bottom; ++y)
        horizontalLine(box.left, box.right, y, mixRgb(top, bottom, double(y - box.top) / span));
}

void Canvas::horizontalLine(int left, int right, int y, const Rgb& color) {
    for (int x = left; x < right; ++x) set(x, y, color);
}

void Canvas::verticalLine(int x, int top, int bottom, const Rgb& color) {
    for (int y = top; y < bottom; ++y) set(x, y, color);
}

void Canvas::bevel(const Box& box, const Rgb& light, const Rgb& dark) {
    horizontalLine(box.left, box.right, box.top, light);
    verticalLine(box.left, box.top, box.bottom, light);
    // Starting one pixel in leaves the bottom-left corner light; the top-right stays light too,
    // and the bottom-right ends up dark.
    horizontalLine(box.left + 1, box.right, box.bottom - 1, dark);
    verticalLine(box.right - 1, box.top + 1, box.bottom, dark);
}

void Canvas::outline(const Box& box, const Rgb& color) {
    horizontalLine(box.left, box.right, box.top, color);
    horizontalLine(box.left, box.right, box.bottom - 1, color);
    verticalLine(box.left, box.top, box.bottom, color);
    verticalLine(box.right - 1, box.top, box.bottom, color);
}

// Samples sit at the centres of a 4 x 4 grid in each pixel, at 0.125, 0.375, 0.625 and 0.875. The
// colour is asked for once, at the pixel's centre. Nothing outside bounds is painted, so bounds
// must enclose the shape.
void Canvas::paintShape(const Box& bounds, const std::function<bool(double, double)>& inside,
                        const std::function<Rgb(double, double)>& colorAt) {
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        for (int x = bounds.left; x < bounds.right; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) ++hits;
            // 8 hits of 16 blend at 0.5; 16 hits replace the pixel.
            if (hits) blend(x, y, colorAt(x + 0.5, y + 0.5), double(hits) / (kSamples * kSamples));
        }
    }
}

void Canvas::roundedRect(const Box& box, double radius, const Rgb& color) {
    const double l = box.left, t = box.top, r = box.right, b = box.bottom;
    paintShape(
        box,
        [=](double x, double y) {
            // The distance past the straight part is zero between the corners, so only corners are
            // cut. With left and top 0 and radius 4, the point (1, 1) gives 3 and 3, and 18 > 16
            // puts it outside.
            const double dx = std::max({l + radius - x, 0.0, x - (r - radius)});
            const double dy = std::max({t + radius - y, 0.0, y - (b - radius)});
            return dx * dx + dy * dy <= radius * radius;
        },
        [&](double, double) { return color; });
}

void Canvas::disc(double cx, double cy, double radius, const Rgb& color) {
    // Rounded outwards, with one more for the excluded right and bottom edges: centre 10 and
    // radius 2.5 give 7 to 14.
    const Box bounds{
        static_cast<int>(std::floor(cx - radius)), static_cast<int>(std::floor(cy - radius)),
        static_cast<int>(std::ceil(cx + radius)) + 1, static_cast<int>(std::ceil(cy + radius)) + 1};
    paintShape(
        bounds,
        [=](double x, double y) {
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
        },
        [&](double, double) { return color; });
}

void Canvas::stroke(double x0, double y0, double x1, double y1, double width, const Rgb& color) {
    const double half = width / 2.0;
    const Box bounds{static_cast<int>(std::floor(std::min(x0, x1) - half)),
                     static_cast<int>(std::floor(std::min(y0, y1) - half)),
                     static_cast<int>(std::ceil(std::max(x0, x1) + half)) + 1,
                     static_cast<int>(std::ceil(std::max(y0, y1) + half)) + 1};
    const double dx = x1 - x0, dy = y1 - y0;
    // Keeps the division below valid when both ends coincide; the stroke is then a dot of the
    // given width.
    const double length2 = std::max(1e-9, dx * dx + dy * dy);
    paintShape(
        bounds,
        [=](double x, double y) {
            // The nearest point of the segment, as a share of its length. Clamping it to 0..1
            // gives the stroke round ends.
            const double t =
                std::min(1.0, std::max(0.0, ((x - x0) * dx + (y - y0) * dy) / length2));
            const double px = x0 + t * dx - x, py = y0 + t * dy - y;
            return px * px + py * py <= half * half;
        },
        [&](double, double) { return color; });
}

// Copies every pixel as it is, kKey ones included; what falls outside this canvas is clipped by
// set.
void Canvas::paste(const Canvas& other, int x, int y) {
    for (int py = 0; py < other.height(); ++py)
        for (int px = 0; px < other.width(); ++px) set(x + px, y + py, other.get(px, py));
}

bool Canvas::save(const std::string& path, std::string& error) const {
    return writePng(path, image, error);
}
