#include "analyser/lumaphase_editor.h"

#include <new>

#include "analyser/lumaphase_bitmap_ids.h"
#include "frame/captions.h"
#include "frame/formatters.h"
#include "kit/platform/platform_window.h"

namespace {

constexpr CColor kCaptionGrey = {60, 60, 60, 0};

// The words of the label displays, as indices into the analyser's caption table.
enum LabelWord { kWordLeft, kWordSide, kWordRight, kWordMid, kWordLevel };

// The goniometer: the view's rectangle, and the size of its picture (the graticule's).
const CRect kScreenRect(63, 16, 236, 174);
constexpr long kPictureWidth = 176;
constexpr long kPictureHeight = 159;
// A new goniometer's whole history is the effect's initial trace before it first draws.
constexpr int kInitialTraces = 10;

constexpr long kMeterLeds = 114;  // one LED per pixel of the bar
constexpr float kMeterFallPerRedraw = 0.025f;
constexpr float kMarkFallPerRedraw = 0.05f;

// The level slider's handle travels between these tops.
constexpr long kLevelHandleTop = 22;
constexpr long kLevelHandleBottom = 116;
constexpr float kLevelDefault = 0.12f;

const char* const kProductLine = "Kiv Lumaphase v 1.0";

CBitmap* load(long id) {
    return new (std::nothrow) CBitmap(id);
}

bool loaded(const CBitmap* bitmap) {
    return bitmap && bitmap->isLoaded();
}

void release(CBitmap*& bitmap) {
    if (bitmap) bitmap->forget();
    bitmap = nullptr;
}

}  // namespace

LumaphaseEditor::LumaphaseEditor(LumaphaseEffect* effect)
    : AEffGUIEditor(effect), lumaphase(effect) {
    background = load(kBackgroundBitmap);
    graticule = load(kGraticuleBitmap);
    if (!loaded(graticule)) showMessageBox("hScreen not loaded", "error");
    handleBitmap = load(kLevelHandleBitmap);
    autoBitmap = load(kAutoButtonBitmap);
    holdBitmap = load(kHoldButtonBitmap);
    stereoModeBitmap = load(kStereoModeButtonBitmap);
    meter1Lit = load(kMeter1LitBitmap);
    meter2Lit = load(kMeter2LitBitmap);
    meter1Unlit = load(kMeter1UnlitBitmap);
    meter2Unlit = load(kMeter2UnlitBitmap);
    meter1Peak = load(kMeter1PeakBitmap);
    meter2Peak = load(kMeter2PeakBitmap);
    aboutBitmap = load(kAboutBitmap);
    offscreen = new (std::nothrow) CBitmap(kPictureWidth, kPictureHeight);
    if (!loaded(offscreen)) showMessageBox("OCBitmap not created", "error");

    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<VstInt16>(kEditorHeight);
    rect.right = static_cast<VstInt16>(kEditorWidth);
    lumaphase->setViews(&views);
}

LumaphaseEditor::~LumaphaseEditor() {
    // The effect is being destroyed and processes no more: only the frame, if a host left
    // it open, and the bitmaps remain to be released.
    delete frame;
    frame = nullptr;
    for (CBitmap** bitmap : {&background, &graticule, &handleBitmap, &autoBitmap, &holdBitmap,
                             &stereoModeBitmap, &meter1Lit, &meter2Lit, &meter1Unlit, &meter2Unlit,
                             &meter1Peak, &meter2Peak, &aboutBitmap, &offscreen})
        release(*bitmap);
}

bool LumaphaseEditor::open(void* parentWindow) {
    AEffGUIEditor::open(parentWindow);
    frame = new CFrame(CRect(0, 0, kEditorWidth, kEditorHeight), parentWindow, this);
    frame->setBackground(background);

    // Added in drawing order, each right after it is set up.
    screen = new GoniometerView(kScreenRect, this, graticule, offscreen);
    for (int i = 0; i < kInitialTraces; ++i)
        screen->setPoints(lumaphase->initialTracePoints(), kTracePoints);
    frame->addView(screen);
    meter1 = addMeter(CRect(15, 29, 20, 143), meter1Lit, meter1Unlit, meter1Peak);
    meter2 = addMeter(CRect(43, 29, 48, 143), meter2Lit, meter2Unlit, meter2Peak);

    levelSlider =
        new CVerticalSlider(CRect(261, 21, 283, 136), this, kLevel, kLevelHandleTop,
                            kLevelHandleBottom, handleBitmap, background, CPoint(261, 22), kBottom);
    levelSlider->setOffsetHandle(CPoint(0, 0));
    levelSlider->setValue(lumaphase->getParameter(kLevel));
    levelSlider->setDefaultValue(kLevelDefault);
    frame->addView(levelSlider);
    levelDisplay =
        addDisplay(CRect(256, 135, 288, 147), CPoint(256, 135), kCenterText, kNormalFontSmall,
                   kBlackCColor, lumaphase->getLevelGain() * 0.5f, decibelToString);

    channelLabel1 =
        addDisplay(CRect(13, 11, 21, 18), CPoint(6, 15), kLeftText, kNormalFontVerySmall,
                   kCaptionGrey, kWordLeft, labelToString<lumaphaseCaptions>);
    channelLabel2 =
        addDisplay(CRect(41, 11, 49, 18), CPoint(47, 22), kRightText, kNormalFontVerySmall,
                   kCaptionGrey, kWordRight, labelToString<lumaphaseCaptions>);
    heldPeakReadout2 = addDisplay(CRect(36, 149, 52, 159), CPoint(38, 151), kCenterText,
                                  kNormalFontSmall, kBlackCColor, 0.0f, decibelNumberToString);
    heldPeakReadout1 = addDisplay(CRect(9, 149, 25, 159), CPoint(10, 151), kCenterText,
                                  kNormalFontSmall, kBlackCColor, 0.0f, decibelNumberToString);
    levelCaption =
        addDisplay(CRect(254, 11, 287, 18), CPoint(256, 15), kCenterText, kNormalFontVerySmall,
                   kCaptionGrey, kWordLevel, labelToString<lumaphaseCaptions>);

    autoButton = addButton(CRect(256, 150, 287, 160), kAuto, autoBitmap);
    holdButton = addButton(CRect(256, 164, 287, 174), kHold, holdBitmap);
    stereoModeButton = addButton(CRect(14, 164, 48, 174), kStereoMode, stereoModeBitmap);

    // The about panel last, above every other view, centred in the editor.
    CRect panel(0, 0, aboutBitmap ? aboutBitmap->getWidth() : 0,
                aboutBitmap ? aboutBitmap->getHeight() : 0);
    panel.offset((kEditorWidth - panel.width()) / 2, (kEditorHeight - panel.height()) / 2);
    aboutView = new AboutView(CRect(70, 182, 225, 202), this, kAboutTag, aboutBitmap, panel,
                              CPoint(0, 0), CPoint(0, 12), kProductLine);
    frame->addView(aboutView);

    // What processing feeds, for the effect; a view without its picture is left out.
    views.screen = screen;
    views.hasGoniometer = loaded(graticule);
    views.meters[0] = meter1;
    views.meters[1] = meter2;
    views.hasMeter[0] = loaded(meter1Lit);
    views.hasMeter[1] = loaded(meter2Lit);
    views.readouts[0] = heldPeakReadout1;
    views.readouts[1] = heldPeakReadout2;
    views.labelLinks[0].view = channelLabel1;
    views.labelLinks[1].view = channelLabel2;

    lumaphase->editorOpen.open();
    // Every display starts from empty, the effect's measuring with it.
    lumaphase->suspend();
    lumaphase->resume();
    return true;
}

void LumaphaseEditor::close() {
    // First of all: from here on processing reaches no view.
    lumaphase->editorOpen.close();
    delete frame;
    frame = nullptr;
    AEffGUIEditor::close();
}

PeakBarMeter* LumaphaseEditor::addMeter(const CRect& where, CBitmap* lit, CBitmap* unlit,
                                        CBitmap* peak) {
    auto* meter = new PeakBarMeter(where, lit, unlit, peak, kMeterLeds);
    meter->setDecreaseStepValue(kMeterFallPerRedraw);
    meter->setPeakFall(kMarkFallPerRedraw);
    meter->setDefaultValue(0.0f);
    meter->setMax(1.0f);
    meter->setMin(0.0f);
    meter->setValue(0.0f);
    frame->addView(meter);
    return meter;
}

CParamDisplay* LumaphaseEditor::addDisplay(const CRect& where, const CPoint& backOffset,
                                           CHoriTxtAlign align, CFont font, const CColor& colour,
                                           float value, CParamDisplay::StringConvert convert) {
    auto* display = new CParamDisplay(where, background, 0);
    display->setBackOffset(backOffset);
    display->setHoriAlign(align);
    display->setFont(font);
    display->setFontColor(colour);
    display->setValue(value);
    display->setStringConvert(convert);
    frame->addView(display);
    return display;
}

COnOffButton* LumaphaseEditor::addButton(const CRect& where, VstInt32 tag, CBitmap* bitmap) {
    auto* button = new COnOffButton(where, this, tag, bitmap);
    button->setValue(lumaphase->getParameter(tag));
    frame->addView(button);
    return button;
}

void LumaphaseEditor::setParameter(VstInt32 index, float value) {
    (void)value;  // the controls show what the effect holds
    // Only while the views exist; a close waits for a refresh from another thread.
    lumaphase->editorOpen.handOver([&] {
        refresh(index);
        postUpdate();
    });
}

void LumaphaseEditor::refresh(VstInt32 index) {
    switch (index) {
        case kLevel:
            levelSlider->setValue(lumaphase->getParameter(kLevel));
            levelDisplay->setValue(lumaphase->getLevelGain() * 0.5f);
            break;
        case kAuto:
            autoButton->setValue(lumaphase->getParameter(kAuto));
            break;
        case kHold:
            holdButton->setValue(lumaphase->getParameter(kHold));
            break;
        case kStereoMode:
            stereoModeButton->setValue(lumaphase->getParameter(kStereoMode));
            showStereoMode();
            break;
        default:
            break;
    }
}

// The channel labels name what the meters measure: S and M, or L and R.
void LumaphaseEditor::showStereoMode() {
    const bool sideMid = stereoModeButton->getValue() >= 0.5f;
    channelLabel1->setValue(sideMid ? kWordSide : kWordLeft);
    channelLabel2->setValue(sideMid ? kWordMid : kWordRight);
}

void LumaphaseEditor::valueChanged(CDrawContext* context, CControl* control) {
    const long tag = control->getTag();
    if (tag < 0 || tag > kStereoMode) return;  // the about panel and other views
    effect->setParameterAutomated(static_cast<VstInt32>(tag), control->getValue());
    control->update(context);
}
