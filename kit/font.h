// The kit's fonts and text alignment. Each font is a table of pre-rendered glyphs
// compiled into the library, so text looks the same everywhere and needs no font files.
#pragma once

enum CFont {
    kNormalFontSmall,      // Arial-like, 11 pixels from the top of the ascent to the descent
    kNormalFontVerySmall,  // the small face, 9 pixels
    kNumStandardFonts
};

enum CHoriTxtAlign { kLeftText, kCenterText, kRightText };
