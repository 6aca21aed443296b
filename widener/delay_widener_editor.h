// The editor the enhancer and the M-S plug-in share: a 302 x 214 panel with a centre-zero
// meter fed by processing, three sliders with their value displays, captions, a row of
// switches and the about panel. Each plug-in gives its layout as a table of views in
// drawing order; what differs beyond positions (the values its displays show, captions
// that follow a parameter, controls of its own) it adds through the hooks below.
#pragma once

#include "frame/about_view.h"
#include "frame/editor_hand_over.h"
#include "frame/editor_meters.h"
#include "kit/vstgui.h"
#include "widener/delay_widener_effect.h"

enum class WidenerViewKind {
    kCaption,       // a word of the plug-in's caption table
    kMeter,         // the centre-zero meter, S to the left, M to the right
    kSlider,        // a horizontal slider of a parameter
    kValueDisplay,  // the text of a parameter's value
    kButton,        // an on/off switch of a parameter
    kOwnControl,    // a control the plug-in makes itself (makeOwnControl)
};

// One view of the layout. Views bound to a parameter are refreshed when it changes, and
// also when the parameter they follow changes (a caption or display whose text depends
// on another parameter).
struct WidenerView {
    WidenerViewKind kind;
    CRect rect;
    int index;    // the parameter, or a caption's word
    int follows;  // another parameter that refreshes this view, or -1
    CHoriTxtAlign align;
    CPoint backOffset;                     // displays: the background point painted at their corner
    float defaultValue;                    // sliders: set by an Alt-click
    long bitmap;                           // buttons and own controls
    CParamDisplay::StringConvert convert;  // value displays: the text of the value
};

WidenerView widenerCaption(const CRect& rect, int word, CHoriTxtAlign align,
                           const CPoint& backOffset, int follows = -1);
WidenerView widenerMeter(const CRect& rect);
WidenerView widenerSlider(const CRect& rect, int parameter, float defaultValue);
WidenerView widenerValueDisplay(const CRect& rect, int parameter, const CPoint& backOffset,
                                CParamDisplay::StringConvert convert, int follows = -1);
WidenerView widenerButton(const CRect& rect, int parameter, long bitmap);
WidenerView widenerOwnControl(const CRect& rect, int parameter, long bitmap);

struct WidenerAbout {
    CRect hotZone;
    long tag;  // beyond the parameters, so valueChanged ignores the panel
    long bitmap;
    CPoint textOffset;
    const char* productLine;
};

struct DelayWidenerLayout {
    const WidenerView* views;
    int viewCount;
    int parameterCount;
    // The bitmaps open loads besides the background, every one the views use.
    const long* bitmaps;
    int bitmapCount;
    CParamDisplay::StringConvert captionToString;
    WidenerAbout about;
};

class DelayWidenerEditor : public AEffGUIEditor, public CControlListener, public EditorMeters {
  public:
    static constexpr long kEditorWidth = 302;
    static constexpr long kEditorHeight = 214;
    static constexpr long kBackgroundBitmap = 128;
    static constexpr long kHandleBitmap = 134;
    static constexpr long kMeterOnBitmap = 135;
    static constexpr long kMeterOffBitmap = 136;

    // Registers the editor with the effect, whose processing then feeds its meter.
    template <class Effect>
    DelayWidenerEditor(Effect* effect, const DelayWidenerLayout& layout)
        : DelayWidenerEditor(static_cast<AudioEffect*>(effect), effect->editorOpen, layout) {
        effect->editorMeters = this;
    }
    ~DelayWidenerEditor() override;

    bool open(void* parentWindow) override;
    void close() override;
    // Brings the views of a parameter up to the effect's values (the value passed is not
    // used); nothing happens while the editor is closed.
    void setParameter(VstInt32 index, float value) override;
    void valueChanged(CDrawContext* context, CControl* control) override;

    // The meter as processing feeds it; called only while the editor is open.
    void setMeterValue(int meter, float value) override;
    void setMeterDecreaseStep(int meter, float step) override;

    // The views as built by the last open, by their row in the layout (null for a row
    // that does not exist); stale while the editor is closed.
    CView* view(int row) const;
    // The row of the first view of a kind bound to a parameter, or -1.
    int rowOf(WidenerViewKind kind, int parameter) const;
    CVuMeter* meter() const { return midSideMeter; }
    AboutView* about() const { return aboutView; }

  protected:
    DelayWidenerEditor(AudioEffect* effect, EditorHandOver& editorOpen,
                       const DelayWidenerLayout& layout);

    // What the value display of a parameter shows, from the effect's current state.
    virtual float displayedValue(VstInt32 parameter) const = 0;
    // The word a caption shows; captions that follow a parameter choose it here.
    virtual float captionWord(const WidenerView& caption) const { return caption.index; }
    // The plug-in's own controls; the editor sets their value and adds them.
    virtual CControl* makeOwnControl(const WidenerView& view, CBitmap* bitmap) {
        (void)view;
        (void)bitmap;
        return nullptr;
    }

  private:
    static constexpr int kMaxViews = 24;
    static constexpr int kMaxBitmaps = 8;

    void loadControlBitmaps();
    void releaseControlBitmaps();
    CBitmap* bitmap(long id) const;
    CView* makeView(const WidenerView& view);
    // Sets the views of one parameter (and those that follow it) from the effect.
    void refresh(VstInt32 index);

    EditorHandOver& editorOpen;
    const DelayWidenerLayout& layout;

    CBitmap* background = nullptr;
    CBitmap* controlBitmaps[kMaxBitmaps] = {};

    // References into the frame, which owns the views; stale while closed.
    CView* views[kMaxViews] = {};
    CVuMeter* midSideMeter = nullptr;
    AboutView* aboutView = nullptr;
};
