#include "analyser/lumaphase_editor.h"

#include <new>

#include "analyser/lumaphase_bitmaps.h"
#include "kit/message_box.h"

namespace {

// The size of the goniometer's picture (the graticule's).
constexpr long kPictureWidth = 176;
constexpr long kPictureHeight = 159;
// A new goniometer's whole history is the effect's initial trace before it first draws.
constexpr int kInitialTraces = 10;

constexpr long kMeterLeds = 114;  // one LED per pixel of the bar
constexpr float kMeterFallPerRedraw = 0.025f;
constexpr float kMarkFallPerRedraw = 0.05f;

bool loaded(const CBitmap* bitmap) {
    return bitmap && bitmap->isLoaded();
}

}  // namespace

LumaphaseEditor::LumaphaseEditor(LumaphaseEffect* effect)
    : LayoutEditor(effect, lumaphaseLayout), lumaphase(effect) {
    if (!loaded(bitmap(kGraticuleBitmap))) showMessageBox("hScreen not loaded", "error");
    offscreen = new (std::nothrow) CBitmap(kPictureWidth, kPictureHeight);
    if (!loaded(offscreen)) showMessageBox("OCBitmap not created", "error");
    lumaphase->setViews(&views);
}

LumaphaseEditor::~LumaphaseEditor() {
    // The frame goes first (the base would delete it after this), as its goniometer draws
    // into the off-screen picture.
    delete frame;
    frame = nullptr;
    if (offscreen) offscreen->forget();
}

float LumaphaseEditor::displayedValue(VstInt32 parameter) const {
    return parameter == kLevel ? lumaphase->getLevelGain() * 0.5f
                               : LayoutEditor::displayedValue(parameter);
}

CControl* LumaphaseEditor::makeOwnView(const LayoutView& view) {
    if (view.bitmaps[0] == kGraticuleBitmap) {
        auto* screen = new GoniometerView(view.rect, this, bitmap(kGraticuleBitmap), offscreen);
        for (int i = 0; i < kInitialTraces; ++i)
            screen->setPoints(lumaphase->initialTracePoints(), kTracePoints);
        return screen;
    }
    auto* meter = new PeakBarMeter(view.rect, bitmap(view.bitmaps[0]), bitmap(view.bitmaps[1]),
                                   bitmap(view.bitmaps[2]), kMeterLeds);
    meter->setDecreaseStepValue(kMeterFallPerRedraw);
    meter->setPeakFall(kMarkFallPerRedraw);
    meter->setDefaultValue(0.0f);
    meter->setMax(1.0f);
    meter->setMin(0.0f);
    meter->setValue(0.0f);
    return meter;
}

// The channel labels name what the meters measure: S and M, or L and R.
void LumaphaseEditor::refreshOwn(VstInt32 index) {
    if (index != kStereoMode) return;
    auto* button = view(kLumaphaseStereoModeButtonRow);
    auto* label1 = view(kLumaphaseChannelLabel1Row);
    auto* label2 = view(kLumaphaseChannelLabel2Row);
    if (!button || !label1 || !label2) return;
    const bool sideMid = button->getValue() >= 0.5f;
    label1->setValue(sideMid ? kWordSide : kWordLeft);
    label2->setValue(sideMid ? kWordMid : kWordRight);
}

// What processing feeds; a view without its picture is left out.
void LumaphaseEditor::attachViews() {
    views.screen = getScreen();
    views.hasGoniometer = loaded(bitmap(kGraticuleBitmap));
    for (int i = 0; i < LumaphaseViews::kMeters; ++i) {
        views.meters[i] = getMeter(i);
        views.hasMeter[i] = loaded(bitmap(i == 0 ? kMeter1LitBitmap : kMeter2LitBitmap));
    }
    views.readouts[0] = static_cast<CParamDisplay*>(view(kLumaphaseHeldPeakReadout1Row));
    views.readouts[1] = static_cast<CParamDisplay*>(view(kLumaphaseHeldPeakReadout2Row));
    views.labelLinks[0].view = static_cast<CParamDisplay*>(view(kLumaphaseChannelLabel1Row));
    views.labelLinks[1].view = static_cast<CParamDisplay*>(view(kLumaphaseChannelLabel2Row));
}

void LumaphaseEditor::opened() {
    lumaphase->suspend();
    lumaphase->resume();
}
