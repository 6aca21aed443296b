// Lettering for the artwork: Liberation Sans (regular and bold) through FreeType, hinted
// and anti-aliased, at any pixel size.
#pragma once

#include <string>

#include "tools/artwork/canvas.h"

enum class Weight { kRegular, kBold };
enum class Align { kLeft, kCentre, kRight };

struct TextStyle {
    double size;  // em size in pixels
    Weight weight;
    Rgb color;
    double tracking = 0.0;  // extra pixels between letters
};

class Lettering {
  public:
    // Opens the two faces; false with error set when a font file is missing.
    bool open(const std::string& fontFolder, std::string& error);
    ~Lettering();

    int width(const std::string& text, const TextStyle& style);
    // Height of a capital letter, for centring capitals.
    int capHeight(const TextStyle& style);
    // Writes text with its baseline at y, placed at x as align says.
    void draw(Canvas& canvas, const std::string& text, double x, int baseline,
              const TextStyle& style, Align align = Align::kLeft);
    // Centres capitals (and digits) in box, horizontally and by their cap height.
    void drawCentred(Canvas& canvas, const std::string& text, const Box& box,
                     const TextStyle& style);
    // The largest size up to maxSize at which text fits maxWidth.
    double fittingSize(const std::string& text, TextStyle style, int maxWidth);

  private:
    void* faceFor(const TextStyle& style);
    void* library = nullptr;
    void* regular = nullptr;
    void* bold = nullptr;
};
