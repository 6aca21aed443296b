// Pointer buttons and modifier keys, as one bit set: what a press carries and what a
// control's drag loop reads while the button is held.
#pragma once

enum CButton {
    kLButton = 1 << 0,
    kMButton = 1 << 1,
    kRButton = 1 << 2,
    kShift = 1 << 3,
    kControl = 1 << 4,
    kAlt = 1 << 5,
    kApple = 1 << 6,
};
