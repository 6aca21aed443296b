// Small bitmaps made for the kit's tests, a frame on the headless window to put views
// on, and a listener that records what controls tell it.
#pragma once

#include <memory>
#include <vector>

#include "kit/bitmap_resources.h"
#include "kit/platform/headless_window.h"
#include "kit/vstgui.h"

// Resource ids of the test bitmaps.
enum TestBitmap {
    kPatternBitmap = 1,     // 4 x 2, every pixel different (0x0000yx)
    kHandleBitmap = 2,      // 10 x 6, blue with key-coloured corners
    kButtonBitmap = 3,      // 8 x 8, red above green
    kMeterOnBitmap = 4,     // 20 x 3, white
    kMeterOffBitmap = 5,    // 20 x 3, black
    kPanelBitmap = 6,       // 40 x 20, grey
    kUprightOnBitmap = 7,   // 3 x 20, white
    kUprightOffBitmap = 8,  // 3 x 20, black
};
extern const ResourceModule kitTestBitmaps;

constexpr uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff;
constexpr uint32_t kWhite = 0xffffff, kBlack = 0x000000, kGrey = 0x808080;

class RecordingListener : public CControlListener {
  public:
    void valueChanged(CDrawContext* context, CControl* control) override {
        (void)context;
        values.push_back(control->getValue());
        tags.push_back(control->getTag());
    }
    std::vector<float> values;
    std::vector<long> tags;
};

// A 100 x 60 frame on a headless window, with the test bitmaps selected.
class KitFrame {
  public:
    KitFrame();
    ~KitFrame();
    CFrame& frame() { return *framePointer; }
    HeadlessWindow& window() {
        return *static_cast<HeadlessWindow*>(framePointer->getPlatformWindow());
    }
    const PixelSurface& screen() { return window().screen(); }
    // Adds a view and returns it, as editors do.
    template <class View>
    View* add(View* view) {
        framePointer->addView(view);
        return view;
    }

  private:
    std::unique_ptr<CFrame> framePointer;
};
