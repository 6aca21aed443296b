#include "controller/balvetta_editor.h"

#include "controller/balvetta_bitmaps.h"
#include "frame/captions.h"
#include "frame/formatters.h"

namespace {

// The nine captions, in the order they are added: where, which word, how aligned.
struct CaptionPlacement {
    CRect rect;
    float word;  // index into the controller's caption table
    CHoriTxtAlign align;
    CPoint backOffset;
};

const CaptionPlacement captionPlacements[9] = {
    {CRect(2, 25, 42, 42), 0, kRightText, CPoint(2, 28)},         // S
    {CRect(258, 25, 298, 42), 1, kLeftText, CPoint(258, 28)},     // M
    {CRect(2, 55, 42, 72), 4, kRightText, CPoint(2, 60)},         // width
    {CRect(2, 86, 42, 103), 5, kRightText, CPoint(2, 91)},        // gain
    {CRect(2, 118, 42, 135), 2, kRightText, CPoint(2, 123)},      // L
    {CRect(258, 120, 298, 137), 3, kLeftText, CPoint(258, 123)},  // R
    {CRect(2, 150, 42, 167), 6, kRightText, CPoint(2, 155)},      // balan
    {CRect(2, 181, 42, 198), 7, kRightText, CPoint(2, 187)},      // stabil
    {CRect(2, 212, 42, 229), 8, kRightText, CPoint(2, 219)},      // center
};

constexpr long kSliderMinPos = 60;
constexpr long kSliderTravelEnd = 240;  // the right end of the travel, less the handle width
constexpr float kSliderDefault = 0.5f;
constexpr long kMeterSegments = 182;
const char* const kProductLine = "Kiv Balvetta v 1.0";

// Loads a bitmap unless it is loaded already.
void load(CBitmap*& bitmap, long id) {
    if (!bitmap) bitmap = new CBitmap(id);
}

void release(CBitmap*& bitmap) {
    if (bitmap) bitmap->forget();
    bitmap = nullptr;
}

}  // namespace

BalvettaEditor::BalvettaEditor(BalvettaEffect* effect) : AEffGUIEditor(effect), balvetta(effect) {
    background = new CBitmap(kBackgroundBitmap);
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<VstInt16>(background->getHeight());
    rect.right = static_cast<VstInt16>(background->getWidth());
    balvetta->editorMeters = this;
}

BalvettaEditor::~BalvettaEditor() {
    // The effect is being destroyed and processes no more: only the frame, if a host left
    // it open, and the bitmaps remain to be released.
    delete frame;
    frame = nullptr;
    releaseControlBitmaps();
    release(background);
}

void BalvettaEditor::loadControlBitmaps() {
    load(handleBitmap, kHandleBitmap);
    load(meterOnBitmap, kMeterOnBitmap);
    load(meterOffBitmap, kMeterOffBitmap);
    load(processBitmap, kProcessButtonBitmap);
    load(swapBitmap, kSwapButtonBitmap);
    load(invertLeftBitmap, kInvertLeftButtonBitmap);
    load(invertRightBitmap, kInvertRightButtonBitmap);
    load(aboutBitmap, kAboutBitmap);
}

void BalvettaEditor::releaseControlBitmaps() {
    release(handleBitmap);
    release(meterOnBitmap);
    release(meterOffBitmap);
    release(processBitmap);
    release(swapBitmap);
    release(invertLeftBitmap);
    release(invertRightBitmap);
    release(aboutBitmap);
}

bool BalvettaEditor::open(void* parentWindow) {
    AEffGUIEditor::open(parentWindow);
    loadControlBitmaps();
    frame = new CFrame(CRect(0, 0, kEditorWidth, kEditorHeight), parentWindow, this);
    frame->setBackground(background);

    // Added in drawing order.
    for (int i = 0; i < 9; ++i) {
        const CaptionPlacement& caption = captionPlacements[i];
        labels[i] = addDisplay(caption.rect, caption.backOffset, caption.align, caption.word,
                               labelToString<balvettaCaptions>);
    }
    midSideMeter = addMeter(CRect(60, 25, 242, 40));
    widthSlider = addSlider(CRect(60, 52, 240, 78), kWidth, CPoint(0, 1));
    widthDisplay = addDisplay(CRect(258, 55, 322, 72), CPoint(258, 60), kLeftText,
                              2.0f * balvetta->getWidthFactor(), percentToString);
    gainSlider = addSlider(CRect(60, 84, 240, 110), kGain, CPoint(0, 0));
    gainDisplay = addDisplay(CRect(258, 86, 322, 103), CPoint(258, 91), kLeftText,
                             balvetta->getGainFactor(), decibelToString);
    leftRightMeter = addMeter(CRect(60, 121, 242, 136));
    balanceSlider = addSlider(CRect(60, 148, 240, 174), kBalance, CPoint(0, 0));
    balanceDisplay = addDisplay(CRect(258, 150, 322, 167), CPoint(258, 155), kLeftText,
                                balvetta->getParameter(kBalance), balanceToString);
    stabilitySlider = addSlider(CRect(60, 180, 240, 206), kStability, CPoint(0, 0));
    stabilityDisplay = addDisplay(CRect(258, 181, 322, 198), CPoint(258, 187), kLeftText,
                                  balvetta->getParameter(kStability), balanceToString);
    centerPosSlider = addSlider(CRect(60, 212, 240, 238), kCenterPos, CPoint(0, 0));
    centerPosDisplay = addDisplay(CRect(258, 212, 322, 229), CPoint(258, 219), kLeftText,
                                  balvetta->getParameter(kCenterPos), balanceToString);
    processButton = addButton(CRect(68, 247, 113, 261), kProcess, processBitmap);
    swapButton = addButton(CRect(190, 247, 235, 261), kPhase, swapBitmap);
    invertLeftButton = addButton(CRect(122, 247, 147, 261), kInvertLeft, invertLeftBitmap);
    invertRightButton = addButton(CRect(156, 247, 181, 261), kInvertRight, invertRightBitmap);

    // The about panel last, above every other view, centred in the editor.
    CRect panel(0, 0, aboutBitmap->getWidth(), aboutBitmap->getHeight());
    panel.offset((kEditorWidth - panel.width()) / 2, (kEditorHeight - panel.height()) / 2);
    aboutView = new AboutView(CRect(70, 282, 225, 302), this, kAboutTag, aboutBitmap, panel,
                              CPoint(0, 0), CPoint(0, 12), kProductLine);
    frame->addView(aboutView);

    balvetta->editorOpen.open();
    return true;
}

void BalvettaEditor::close() {
    // First of all: from here on processing reaches no view.
    balvetta->editorOpen.close();
    delete frame;
    frame = nullptr;
    releaseControlBitmaps();
    AEffGUIEditor::close();
}

CParamDisplay* BalvettaEditor::addDisplay(const CRect& where, const CPoint& backOffset,
                                          CHoriTxtAlign align, float value,
                                          CParamDisplay::StringConvert convert) {
    auto* display = new CParamDisplay(where, background, 0);
    display->setBackOffset(backOffset);
    display->setHoriAlign(align);
    display->setFont(kNormalFontSmall);
    display->setFontColor(kBlackCColor);
    display->setValue(value);
    display->setStringConvert(convert);
    frame->addView(display);
    return display;
}

CHorizontalSlider* BalvettaEditor::addSlider(const CRect& where, VstInt32 tag,
                                             const CPoint& handleOffset) {
    const long maxPos = kSliderTravelEnd - (handleBitmap ? handleBitmap->getWidth() : 0);
    auto* slider = new CHorizontalSlider(where, this, tag, kSliderMinPos, maxPos, handleBitmap,
                                         background, CPoint(where.left, where.top), kRight);
    slider->setOffsetHandle(handleOffset);
    slider->setValue(balvetta->getParameter(tag));
    slider->setDefaultValue(kSliderDefault);
    frame->addView(slider);
    return slider;
}

COnOffButton* BalvettaEditor::addButton(const CRect& where, VstInt32 tag, CBitmap* bitmap) {
    auto* button = new COnOffButton(where, this, tag, bitmap);
    button->setValue(balvetta->getParameter(tag));
    frame->addView(button);
    return button;
}

CVuMeter* BalvettaEditor::addMeter(const CRect& where) {
    auto* meter = new CVuMeter(where, meterOnBitmap, meterOffBitmap, kMeterSegments, kHorizontal);
    meter->setDecreaseStepValue(0.5f);
    meter->setDefaultValue(0.5f);
    meter->setMax(1.0f);
    meter->setMin(0.0f);
    meter->setValue(0.5f);
    frame->addView(meter);
    return meter;
}

void BalvettaEditor::setParameter(VstInt32 index, float value) {
    (void)value;  // the controls show what the effect holds
    // Only while the views exist; a close waits for a refresh from another thread.
    balvetta->editorOpen.handOver([&] {
        refresh(index);
        postUpdate();
    });
}

void BalvettaEditor::refresh(VstInt32 index) {
    auto set = [](CControl* control, float value) {
        if (control) control->setValue(value);
    };
    const float parameter = balvetta->getParameter(index);
    switch (index) {
        case kWidth:
            set(widthSlider, parameter);
            set(widthDisplay, 2.0f * balvetta->getWidthFactor());
            break;
        case kGain:
            set(gainSlider, parameter);
            set(gainDisplay, balvetta->getGainFactor());
            break;
        case kBalance:
            set(balanceSlider, parameter);
            set(balanceDisplay, parameter);
            break;
        case kStability:
            set(stabilitySlider, parameter);
            set(stabilityDisplay, parameter);
            break;
        case kCenterPos:
            set(centerPosSlider, parameter);
            set(centerPosDisplay, parameter);
            break;
        case kProcess:
            set(processButton, parameter);
            break;
        case kPhase:
            set(swapButton, parameter);
            break;
        case kInvertLeft:
            set(invertLeftButton, parameter);
            break;
        case kInvertRight:
            set(invertRightButton, parameter);
            break;
        default:
            break;
    }
}

void BalvettaEditor::valueChanged(CDrawContext* context, CControl* control) {
    const long tag = control->getTag();
    if (tag < 0 || tag > kInvertRight) return;  // the about panel and other views
    effect->setParameterAutomated(static_cast<VstInt32>(tag), control->getValue());
    control->update(context);
}

CVuMeter* BalvettaEditor::meter(int index) const {
    return index == kMidSideMeter     ? midSideMeter
           : index == kLeftRightMeter ? leftRightMeter
                                      : nullptr;
}

void BalvettaEditor::setMeterValue(int index, float value) {
    if (CVuMeter* m = meter(index)) m->setValue(value);
}

void BalvettaEditor::setMeterDecreaseStep(int index, float step) {
    if (CVuMeter* m = meter(index)) m->setDecreaseStepValue(step);
}
