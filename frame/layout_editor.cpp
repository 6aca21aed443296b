/*
 * Builds an editor window from a layout table and keeps its controls in step with the effect.
 * Opening creates the frame, a view for each table row and the about panel, and only then lets
 * other threads in through editorOpen; closing shuts that hand-over before the frame and its views
 * are deleted. A user's change travels from valueChanged to the effect, while a parameter change
 * arrives in setParameter and refreshes the rows tied to it. Table rows and the views array share
 * their numbering, which is how a refresh finds the control for a row.
 */
#include "frame/layout_editor.h"

#include <new>

namespace {

// Takes the pointer by reference so that the slot becomes null, which lets loadBitmaps fill it
// again on the next open.
void release(CBitmap*& bitmap) {
    if (bitmap) bitmap->forget();
    bitmap = nullptr;
}

}  // namespace

LayoutEditor::LayoutEditor(AudioEffect* effect, EditorHandOver& open,
                           const EditorLayout& editorLayout)
    : AEffGUIEditor(effect), editorOpen(open), layout(editorLayout) {
    background = new (std::nothrow) CBitmap(layout.background);
    // The layout chooses whether the bitmaps live as long as the editor or only from open to
    // close.
    if (layout.bitmapsWithEditor) loadBitmaps();
    // The editor is as large as its background, which the library's own bitmaps give.
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<VstInt16>(background ? background->getHeight() : 0);
    rect.right = static_cast<VstInt16>(background ? background->getWidth() : 0);
}

LayoutEditor::~LayoutEditor() {
    // The effect is being destroyed and processes no more: only the frame, if a host left
    // it open, and the bitmaps remain to be released.
    delete frame;
    frame = nullptr;
    releaseBitmaps();
    release(background);
}

void LayoutEditor::loadBitmaps() {
    // Filled slots are kept, so a repeated call loads nothing twice.
    for (int i = 0; i < layout.bitmapCount && i < kMaxBitmaps; ++i)
        if (!bitmaps[i]) bitmaps[i] = new (std::nothrow) CBitmap(layout.bitmaps[i]);
}

void LayoutEditor::releaseBitmaps() {
    for (CBitmap*& loaded : bitmaps) release(loaded);
}

// Finds the bitmap by its id's position in the layout's list. The result is null for an unlisted
// id or an empty slot, hence the null checks wherever a size is read.
CBitmap* LayoutEditor::bitmap(long id) const {
    for (int i = 0; i < layout.bitmapCount && i < kMaxBitmaps; ++i)
        if (layout.bitmaps[i] == id) return bitmaps[i];
    return nullptr;
}

bool LayoutEditor::open(void* parentWindow) {
    AEffGUIEditor::open(parentWindow);
    if (!layout.bitmapsWithEditor) loadBitmaps();
    frame = new CFrame(CRect(0, 0, layout.width, layout.height), parentWindow, this);
    frame->setBackground(background);

    // Added in drawing order, each right after it is set up.
    for (CVuMeter*& m : meters) m = nullptr;
    // Covers all kMaxViews slots, not just the table's rows, so that no pointer from an earlier
    // open survives in an unused one.
    for (int row = 0; row < kMaxViews; ++row) {
        views[row] = row < layout.viewCount ? makeView(layout.views[row]) : nullptr;
        if (views[row]) frame->addView(views[row]);
    }

    // The about panel last, above every other view, centred in the editor.
    const LayoutAbout& about = layout.about;
    CBitmap* panel = bitmap(about.bitmap);
    CRect shown(0, 0, panel ? panel->getWidth() : 0, panel ? panel->getHeight() : 0);
    // A 200 by 100 panel in a 400 by 300 editor moves by 100 both ways.
    shown.offset((layout.width - shown.width()) / 2, (layout.height - shown.height()) / 2);
    aboutView = new AboutView(about.hotZone, this, about.tag, panel, shown, CPoint(0, 0),
                              about.textOffset, about.productLine);
    frame->addView(aboutView);

    attachViews();
    // Opened only after attachViews, since from here on another thread may reach the views.
    editorOpen.open();
    opened();
    return true;
}

CParamDisplay* LayoutEditor::makeDisplay(const LayoutView& view, float value,
                                         CParamDisplay::StringConvert convert) {
    auto* display = new CParamDisplay(view.rect, background);
    display->setBackOffset(view.backOffset);
    display->setHoriAlign(view.align);
    display->setFont(view.text.font);
    display->setFontColor(view.text.colour);
    display->setValue(value);
    display->setStringConvert(convert);
    return display;
}

CControl* LayoutEditor::makeView(const LayoutView& view) {
    switch (view.kind) {
        case LayoutKind::kCaption:
            return makeDisplay(view, captionWord(view), layout.captionToString);
        case LayoutKind::kValueDisplay:
            return makeDisplay(view,
                               view.index >= 0 ? displayedValue(view.index) : view.defaultValue,
                               view.convert);
        case LayoutKind::kMeter: {
            auto* meter = new CVuMeter(view.rect, bitmap(view.bitmaps[0]), bitmap(view.bitmaps[1]),
                                       view.rect.width(), kHorizontal);
            meter->setDecreaseStepValue(0.5f);
            meter->setDefaultValue(0.5f);
            meter->setMax(1.0f);
            meter->setMin(0.0f);
            meter->setValue(0.5f);
            // Only a meter registered here can be fed; one with an index outside the range is
            // shown but gets no values from processing.
            if (view.index >= 0 && view.index < kMaxMeters) meters[view.index] = meter;
            return meter;
        }
        case LayoutKind::kSlider:
        case LayoutKind::kVerticalSlider: {
            CBitmap* handle = bitmap(view.bitmaps[0]);
            CSlider* slider;
            if (view.kind == LayoutKind::kSlider) {
                // The handle's left edge must stop its own width before the right end: with right
                // at 300 and a handle 20 wide, maxPos is 280.
                const long maxPos = view.rect.right - (handle ? handle->getWidth() : 0);
                slider = new CHorizontalSlider(view.rect, this, view.index, view.travelStart,
                                               maxPos, handle, background, view.backOffset, kRight);
            } else {
                const long maxPos = view.rect.bottom - (handle ? handle->getHeight() : 0);
                slider = new CVerticalSlider(view.rect, this, view.index, view.travelStart, maxPos,
                                             handle, background, view.backOffset, kBottom);
            }
            slider->setOffsetHandle(view.handleOffset);
            // Read from the effect on each open, so changes made while the editor was closed show
            // up.
            slider->setValue(effect->getParameter(view.index));
            slider->setDefaultValue(view.defaultValue);
            return slider;
        }
        case LayoutKind::kButton: {
            auto* button = new COnOffButton(view.rect, this, view.index, bitmap(view.bitmaps[0]));
            button->setValue(effect->getParameter(view.index));
            return button;
        }
        case LayoutKind::kOwnView: {
            CControl* own = makeOwnView(view);
            // A negative index means the view has no parameter and keeps the value makeOwnView
            // gave it.
            if (own && view.index >= 0) own->setValue(effect->getParameter(view.index));
            return own;
        }
    }
    return nullptr;
}

CControl* LayoutEditor::makeOwnView(const LayoutView& view) {
    (void)view;
    return nullptr;
}

float LayoutEditor::displayedValue(VstInt32 parameter) const {
    return effect->getParameter(parameter);
}

void LayoutEditor::close() {
    // First of all: from here on processing reaches no view.
    editorOpen.close();
    // The frame owns the views, so views, meters and aboutView dangle from here until the next
    // open. The bitmaps are released only after the views that draw them are gone.
    delete frame;
    frame = nullptr;
    if (!layout.bitmapsWithEditor) releaseBitmaps();
    AEffGUIEditor::close();
}

void LayoutEditor::setParameter(VstInt32 index, float value) {
    (void)value;  // the views show what the effect holds
    // Only while the views exist; a close waits for a refresh from another thread.
    editorOpen.handOver([&] {
        refresh(index);
        postUpdate();
    });
}

void LayoutEditor::refresh(VstInt32 index) {
    for (int row = 0; row < layout.viewCount && row < kMaxViews; ++row) {
        const LayoutView& placed = layout.views[row];
        // A meter's index is a meter number, not a parameter, and its value comes from processing.
        if (!views[row] || placed.kind == LayoutKind::kMeter) continue;
        // A row is concerned either because it shows the parameter or because it follows it; the
        // cases below tell the two apart.
        if (placed.index != index && placed.follows != index) continue;
        CControl* control = views[row];
        switch (placed.kind) {
            case LayoutKind::kCaption:
                // A caption's index is not a parameter here, so a caption with index 3 must not
                // react to parameter 3 unless it follows it.
                if (placed.follows == index) control->setValue(captionWord(placed));
                break;
            case LayoutKind::kValueDisplay:
                // Asks for the row's own parameter, not the changed one: a display of 2 that
                // follows 5 is worked out again for 2 when 5 changes.
                control->setValue(displayedValue(placed.index));
                break;
            default:
                if (placed.index == index) control->setValue(effect->getParameter(index));
                break;
        }
    }
    refreshOwn(index);
}

void LayoutEditor::valueChanged(CDrawContext* context, CControl* control) {
    const long tag = control->getTag();
    if (tag < 0 || tag >= layout.parameterCount) return;  // the about panel and other views
    effect->setParameterAutomated(static_cast<VstInt32>(tag), control->getValue());
    control->update(context);
}

// Null for a number out of range or a meter the layout lacks, which makes both setters below
// ignore it.
CVuMeter* LayoutEditor::meter(int number) const {
    return number >= 0 && number < kMaxMeters ? meters[number] : nullptr;
}

void LayoutEditor::setMeterValue(int number, float value) {
    if (CVuMeter* m = meter(number)) m->setValue(value);
}

void LayoutEditor::setMeterDecreaseStep(int number, float step) {
    if (CVuMeter* m = meter(number)) m->setDecreaseStepValue(step);
}

CControl* LayoutEditor::view(int row) const {
    return row >= 0 && row < kMaxViews ? views[row] : nullptr;
}
