// A 24-bit picture to paint the pack's artwork on, with the shapes the artwork is made
// of. Shapes are anti-aliased by 4 x 4 supersampling and blended over what lies beneath.
#pragma once

#include <functional>
#include <string>

#include "tools/png/png_image.h"

struct Rgb {
    int r, g, b;
};

// a + (b - a) * t, per channel.
Rgb mixRgb(const Rgb& a, const Rgb& b, double t);
Rgb scaleRgb(const Rgb& c, double factor);

constexpr Rgb kKey = {255, 0, 255};  // transparent in handle bitmaps

struct Box {
    int left, top, right, bottom;  // right and bottom excluded
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    double centreX() const { return (left + right) / 2.0; }
    double centreY() const { return (top + bottom) / 2.0; }
    Box inset(int d) const { return Box{left + d, top + d, right - d, bottom - d}; }
    Box moved(int dx, int dy) const { return Box{left + dx, top + dy, right + dx, bottom + dy}; }
};

class Canvas {
  public:
    Canvas(int width, int height, const Rgb& fill);

    int width() const { return image.width; }
    int height() const { return image.height; }
    Rgb get(int x, int y) const;
    void set(int x, int y, const Rgb& color);
    // Mixes color in with weight alpha (0..1).
    void blend(int x, int y, const Rgb& color, double alpha);

    void fill(const Box& box, const Rgb& color);
    // Top colour to bottom colour.
    void verticalGradient(const Box& box, const Rgb& top, const Rgb& bottom);
    void horizontalLine(int left, int right, int y, const Rgb& color);
    void verticalLine(int x, int top, int bottom, const Rgb& color);
    // A one-pixel edge: light on the top and left, dark on the bottom and right.
    void bevel(const Box& box, const Rgb& light, const Rgb& dark);
    void outline(const Box& box, const Rgb& color);

    // A shape given by an inside test at sub-pixel points; colorAt paints it.
    void paintShape(const Box& bounds, const std::function<bool(double, double)>& inside,
                    const std::function<Rgb(double, double)>& colorAt);
    void roundedRect(const Box& box, double radius, const Rgb& color);
    void disc(double cx, double cy, double radius, const Rgb& color);
    // A line of the given width between two points.
    void stroke(double x0, double y0, double x1, double y1, double width, const Rgb& color);

    // Copies another canvas with its top-left corner at (x, y).
    void paste(const Canvas& other, int x, int y);
    const RgbImage& pixels() const { return image; }
    bool save(const std::string& path, std::string& error) const;

  private:
    RgbImage image;
};
