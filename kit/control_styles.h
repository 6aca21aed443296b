// Style bits of sliders and meters: the orientation, and for sliders the end of the
// travel where the value is 0.
#pragma once

enum CControlStyle {
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kLeft = 1 << 2,    // value 0 at the left end (horizontal sliders without kRight)
    kRight = 1 << 3,   // value 0 at the right end, 1 at the left
    kTop = 1 << 4,     // value 0 at the top end
    kBottom = 1 << 5,  // value 0 at the bottom end (vertical sliders without kTop)
};
