/*
 * Builds a plug-in editor from a table of placed views and keeps its controls in step with the
 * effect. The widener... functions make the table's rows; open() turns each row into a VSTGUI view
 * at the same position in views, and refresh() relies on that match to find what a parameter
 * affects. User input goes through valueChanged() to the effect, while changes to the effect come
 * back through setParameter(). editorOpen lets such refreshes in only between the end of open()
 * and the start of close(), since the views exist only then.
 */
#include "widener/delay_widener_editor.h"

namespace {

constexpr long kSliderMinPos = 60;
constexpr long kSliderTravelEnd = 240;  // the right end of the travel, less the handle width
constexpr long kMeterSegments = 182;

// Fills a row with neutral defaults for the builders below to override. The -1 is the parameter
// the row follows: none.
WidenerView place(WidenerViewKind kind, const CRect& rect, int index) {
    return WidenerView{kind, rect, index, -1, kLeftText, CPoint(0, 0), 0.0f, 0, nullptr};
}

}  // namespace

// For a caption, index holds the number of a word and not a parameter. The parameter that can
// change the word is given by follows.
WidenerView widenerCaption(const CRect& rect, int word, CHoriTxtAlign align,
                           const CPoint& backOffset, int follows) {
    WidenerView view = place(WidenerViewKind::kCaption, rect, word);
    view.align = align;
    view.backOffset = backOffset;
    view.follows = follows;
    return view;
}

WidenerView widenerMeter(const CRect& rect) {
    return place(WidenerViewKind::kMeter, rect, -1);
}

WidenerView widenerSlider(const CRect& rect, int parameter, float defaultValue) {
    WidenerView view = place(WidenerViewKind::kSlider, rect, parameter);
    view.defaultValue = defaultValue;
    return view;
}

// Shows one parameter, but is also rewritten when the one in follows changes, for a text that
// depends on both.
WidenerView widenerValueDisplay(const CRect& rect, int parameter, const CPoint& backOffset,
                                CParamDisplay::StringConvert convert, int follows) {
    WidenerView view = place(WidenerViewKind::kValueDisplay, rect, parameter);
    view.backOffset = backOffset;
    view.convert = convert;
    view.follows = follows;
    return view;
}

// The bitmap id must be listed in the layout's bitmaps, or bitmap() finds nothing and the button
// gets a null picture.
WidenerView widenerButton(const CRect& rect, int parameter, long bitmap) {
    WidenerView view = place(WidenerViewKind::kButton, rect, parameter);
    view.bitmap = bitmap;
    return view;
}

WidenerView widenerOwnControl(const CRect& rect, int parameter, long bitmap) {
    WidenerView view = place(WidenerViewKind::kOwnControl, rect, parameter);
    view.bitmap = bitmap;
    return view;
}

DelayWidenerEditor::DelayWidenerEditor(AudioEffect* effect, EditorHandOver& open,
                                       const DelayWidenerLayout& widenerLayout)
    : AEffGUIEditor(effect), editorOpen(open), layout(widenerLayout) {
    // Loaded here and not in open(), because the editor's size is taken from it and a host may ask
    // for that size before opening the window.
    background = new CBitmap(kBackgroundBitmap);
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<VstInt16>(background->getHeight());
    rect.right = static_cast<VstInt16>(background->getWidth());
}

DelayWidenerEditor::~DelayWidenerEditor() {
    // The effect is being destroyed and processes no more: only the frame, if a host left
    // it open, and the bitmaps remain to be released.
    delete frame;
    frame = nullptr;
    releaseControlBitmaps();
    // Drops this object's own reference; the bitmap is reference counted and deletes itself with
    // the last one.
    background->forget();
}

void DelayWidenerEditor::loadControlBitmaps() {
    // Slot i holds the picture for layout.bitmaps[i]. Filled slots are left alone, so loading
    // twice does not leak.
    for (int i = 0; i < layout.bitmapCount && i < kMaxBitmaps; ++i)
        if (!controlBitmaps[i]) controlBitmaps[i] = new CBitmap(layout.bitmaps[i]);
}

void DelayWidenerEditor::releaseControlBitmaps() {
    // Taken by reference so that the slot itself is cleared; loadControlBitmaps() loads only into
    // null slots.
    for (CBitmap*& loaded : controlBitmaps) {
        if (loaded) loaded->forget();
        loaded = nullptr;
    }
}

// Looks up a picture by its resource id. The result is null for an id outside the layout or before
// loading, and it carries no extra reference for the caller.
CBitmap* DelayWidenerEditor::bitmap(long id) const {
    for (int i = 0; i < layout.bitmapCount && i < kMaxBitmaps; ++i)
        if (layout.bitmaps[i] == id) return controlBitmaps[i];
    return nullptr;
}

bool DelayWidenerEditor::open(void* parentWindow) {
    AEffGUIEditor::open(parentWindow);
    loadControlBitmaps();
    frame = new CFrame(CRect(0, 0, kEditorWidth, kEditorHeight), parentWindow, this);
    frame->setBackground(background);

    // Added in drawing order.
    midSideMeter = nullptr;
    // Runs over all slots and not just the used ones, so that pointers from an earlier opening are
    // overwritten. A row without a view stays null and keeps its place, or later rows would no
    // longer match the layout.
    for (int row = 0; row < kMaxViews; ++row) {
        views[row] = row < layout.viewCount ? makeView(layout.views[row]) : nullptr;
        if (views[row]) frame->addView(views[row]);
    }

    // The about panel last, above every other view, centred in the editor.
    const WidenerAbout& about = layout.about;
    CBitmap* panel = bitmap(about.bitmap);
    // Without a panel bitmap the rectangle is empty, and the view is still created.
    CRect shown(0, 0, panel ? panel->getWidth() : 0, panel ? panel->getHeight() : 0);
    // Half of the space left over on each axis: a panel 100 narrower than the editor moves right
    // by 50.
    shown.offset((kEditorWidth - shown.width()) / 2, (kEditorHeight - shown.height()) / 2);
    aboutView = new AboutView(about.hotZone, this, about.tag, panel, shown, CPoint(0, 0),
                              about.textOffset, about.productLine);
    frame->addView(aboutView);

    // Must stay last: from here another thread may refresh the views, so they all have to be in
    // place.
    editorOpen.open();
    return true;
}

CView* DelayWidenerEditor::makeView(const WidenerView& view) {
    switch (view.kind) {
        case WidenerViewKind::kCaption:
        case WidenerViewKind::kValueDisplay: {
            auto* display = new CParamDisplay(view.rect, background, 0);
            // Selects the part of the editor's background drawn behind the text, so that the
            // display blends in with its surroundings.
            display->setBackOffset(view.backOffset);
            display->setHoriAlign(view.align);
            display->setFont(kNormalFontSmall);
            display->setFontColor(kBlackCColor);
            const bool caption = view.kind == WidenerViewKind::kCaption;
            // A caption's value is a word number, which captionToString turns into text; a value
            // display gets the parameter's value and its own converter.
            display->setValue(caption ? captionWord(view) : displayedValue(view.index));
            display->setStringConvert(caption ? layout.captionToString : view.convert);
            return display;
        }
        case WidenerViewKind::kMeter: {
            auto* meter = new CVuMeter(view.rect, bitmap(kMeterOnBitmap), bitmap(kMeterOffBitmap),
                                       kMeterSegments, kHorizontal);
            // The meter starts and rests at 0.5, the middle of its range from 0 to 1.
            meter->setDecreaseStepValue(0.5f);
            meter->setDefaultValue(0.5f);
            meter->setMax(1.0f);
            meter->setMin(0.0f);
            meter->setValue(0.5f);
            // Kept apart from views so that setMeterValue() reaches the meter without a search.
            midSideMeter = meter;
            return meter;
        }
        case WidenerViewKind::kSlider: {
            CBitmap* handle = bitmap(kHandleBitmap);
            // Positions refer to the handle's left edge, so its width comes off the end: a handle
            // 20 wide may travel from 60 to 220.
            const long maxPos = kSliderTravelEnd - (handle ? handle->getWidth() : 0);
            auto* slider =
                new CHorizontalSlider(view.rect, this, view.index, kSliderMinPos, maxPos, handle,
                                      background, CPoint(view.rect.left, view.rect.top), kRight);
            slider->setOffsetHandle(CPoint(0, 0));
            // The control starts from what the effect holds now, since parameters may have changed
            // while no editor was open.
            slider->setValue(effect->getParameter(view.index));
            slider->setDefaultValue(view.defaultValue);
            return slider;
        }
        case WidenerViewKind::kButton: {
            auto* button = new COnOffButton(view.rect, this, view.index, bitmap(view.bitmap));
            button->setValue(effect->getParameter(view.index));
            return button;
        }
        case WidenerViewKind::kOwnControl: {
            CControl* control = makeOwnControl(view, bitmap(view.bitmap));
            // makeOwnControl() may return null; open() and refresh() then skip the row.
            if (control) control->setValue(effect->getParameter(view.index));
            return control;
        }
    }
    return nullptr;
}

void DelayWidenerEditor::close() {
    // First of all: from here on processing reaches no view.
    editorOpen.close();
    // Destroys the views added to the frame as well. The entries of views and midSideMeter are not
    // cleared, so they must not be used until open() sets them again.
    delete frame;
    frame = nullptr;
    // After the frame, whose views draw with these bitmaps.
    releaseControlBitmaps();
    AEffGUIEditor::close();
}

void DelayWidenerEditor::setParameter(VstInt32 index, float value) {
    (void)value;  // the views show what the effect holds
    // Only while the views exist; a close waits for a refresh from another thread.
    editorOpen.handOver([&] {
        refresh(index);
        // Asks for a redraw later, from the editor's idle call, instead of drawing on the calling
        // thread.
        postUpdate();
    });
}

// Copies the effect's current state into the views that depend on one parameter. Call it only
// while the views exist, as setParameter() does through the hand-over.
void DelayWidenerEditor::refresh(VstInt32 index) {
    for (int row = 0; row < layout.viewCount && row < kMaxViews; ++row) {
        const WidenerView& placed = layout.views[row];
        // The meter shows a level and not a parameter; setMeterValue() feeds it.
        if (!views[row] || placed.kind == WidenerViewKind::kMeter) continue;
        if (placed.index != index && placed.follows != index) continue;
        // Holds because each kind that makeView() builds is a CControl; a new kind that is not one
        // would break this cast.
        auto* control = static_cast<CControl*>(views[row]);
        switch (placed.kind) {
            case WidenerViewKind::kCaption:
                // Checked again because a caption's index is a word number: word 2 also passes the
                // filter above when parameter 2 changes, though it has nothing to do with it.
                if (placed.follows == index) control->setValue(captionWord(placed));
                break;
            case WidenerViewKind::kValueDisplay:
                // Reads the display's own parameter even when the followed one changed, as only
                // the wording around it may differ.
                control->setValue(displayedValue(placed.index));
                break;
            default:
                if (placed.index == index) control->setValue(effect->getParameter(index));
                break;
        }
    }
}

void DelayWidenerEditor::valueChanged(CDrawContext* context, CControl* control) {
    const long tag = control->getTag();
    if (tag < 0 || tag >= layout.parameterCount) return;  // the about panel and other views
    // Sets the parameter and also reports the change to the host, so that it can record
    // automation.
    effect->setParameterAutomated(static_cast<VstInt32>(tag), control->getValue());
    control->update(context);
}

void DelayWidenerEditor::setMeterValue(int index, float value) {
    // The pointer is null until open() has built a meter, and stays so for a layout without one.
    if (index == kWidenerMidSideMeter && midSideMeter) midSideMeter->setValue(value);
}

void DelayWidenerEditor::setMeterDecreaseStep(int index, float step) {
    if (index == kWidenerMidSideMeter && midSideMeter) midSideMeter->setDecreaseStepValue(step);
}

// Takes a row of the layout's table; a row out of range or without a view gives null.
CView* DelayWidenerEditor::view(int row) const {
    return row >= 0 && row < kMaxViews ? views[row] : nullptr;
}

// Returns the first row that matches, or -1, which view() answers with null. For captions the
// second argument is compared with the word number.
int DelayWidenerEditor::rowOf(WidenerViewKind kind, int parameter) const {
    for (int row = 0; row < layout.viewCount && row < kMaxViews; ++row)
        if (layout.views[row].kind == kind && layout.views[row].index == parameter) return row;
    return -1;
}
