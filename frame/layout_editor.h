// The editor every plug-in's editor is: a frame on the background bitmap with the views
// of the plug-in's layout table (editor_layout.h) and the about panel. Every control shows
// what the effect holds; user changes reach the effect and the host as automation; the
// meters are fed by processing. What differs beyond the table (the values displays show,
// captions that follow a parameter, views of the plug-in's own) a plug-in's editor adds
// through the hooks below.
#pragma once

#include "frame/about_view.h"
#include "frame/editor_hand_over.h"
#include "frame/editor_layout.h"
#include "frame/editor_meters.h"
#include "kit/vstgui.h"

class LayoutEditor : public AEffGUIEditor, public CControlListener, public EditorMeters {
  public:
    // The most views and bitmaps a layout may have.
    static constexpr int kMaxViews = 32;
    static constexpr int kMaxBitmaps = 16;

    // Registers the editor with the effect, whose processing then feeds its meters.
    template <class Effect>
    LayoutEditor(Effect* effect, const EditorLayout& layout)
        : LayoutEditor(static_cast<AudioEffect*>(effect), effect->editorOpen, layout) {
        effect->editorMeters = this;
    }
    ~LayoutEditor() override;

    bool open(void* parentWindow) override;
    void close() override;
    // Brings the views of a parameter up to the effect's values (the value passed is not
    // used); nothing happens while the editor is closed.
    void setParameter(VstInt32 index, float value) override;
    void valueChanged(CDrawContext* context, CControl* control) override;

    // The meters as processing feeds them; called only while the editor is open.
    void setMeterValue(int meter, float value) override;
    void setMeterDecreaseStep(int meter, float step) override;

    const EditorLayout& getLayout() const { return layout; }
    // The views as built by the last open, by their row in the layout (null for a row that
    // does not exist); stale while the editor is closed.
    CControl* view(int row) const;
    AboutView* about() const { return aboutView; }

  protected:
    LayoutEditor(AudioEffect* effect, EditorHandOver& editorOpen, const EditorLayout& layout);

    // What a value display of a parameter shows, from the effect's current state.
    virtual float displayedValue(VstInt32 parameter) const;
    // The word a caption shows; captions that follow a parameter choose it here.
    virtual float captionWord(const LayoutView& caption) const { return caption.index; }
    // A view of the plug-in's own (kOwnView); the editor sets its value from its parameter,
    // where it has one, and adds it.
    virtual CControl* makeOwnView(const LayoutView& view);
    // After the table's views of a parameter were refreshed: the plug-in's own refresh.
    virtual void refreshOwn(VstInt32 index) { (void)index; }
    // Every view exists, processing does not reach them yet.
    virtual void attachViews() {}
    // The last step of open: processing reaches the views.
    virtual void opened() {}

    CBitmap* bitmap(long id) const;
    CBitmap* backgroundBitmap() const { return background; }

    EditorHandOver& editorOpen;

  private:
    static constexpr int kMaxMeters = 2;

    void loadBitmaps();
    void releaseBitmaps();
    CControl* makeView(const LayoutView& view);
    CParamDisplay* makeDisplay(const LayoutView& view, float value,
                               CParamDisplay::StringConvert convert);
    CVuMeter* meter(int number) const;
    // Sets the views of one parameter (and those that follow it) from the effect.
    void refresh(VstInt32 index);

    const EditorLayout& layout;
    CBitmap* background = nullptr;
    CBitmap* bitmaps[kMaxBitmaps] = {};

    // References into the frame, which owns the views; stale while closed.
    CControl* views[kMaxViews] = {};
    CVuMeter* meters[kMaxMeters] = {};
    AboutView* aboutView = nullptr;
};
