// The controller's editor: five sliders with their value displays, four switches, the
// two centre-zero meters that processing feeds, nine captions and the about panel on a
// 302 x 311 background. Every control shows what the effect holds; user changes reach
// the effect and the host as automation.
#pragma once

#include "controller/balvetta_effect.h"
#include "frame/about_view.h"
#include "frame/editor_meters.h"
#include "kit/vstgui.h"

class BalvettaEditor : public AEffGUIEditor, public CControlListener, public EditorMeters {
  public:
    static constexpr long kEditorWidth = 302;
    static constexpr long kEditorHeight = 311;
    static constexpr long kAboutTag = 10;

    explicit BalvettaEditor(BalvettaEffect* effect);
    ~BalvettaEditor() override;

    bool open(void* parentWindow) override;
    void close() override;
    // Brings the controls of a parameter up to the effect's values (the value passed is
    // not used); nothing happens while the editor is closed.
    void setParameter(VstInt32 index, float value) override;
    void valueChanged(CDrawContext* context, CControl* control) override;

    // The meters as processing feeds them; called only while the editor is open.
    void setMeterValue(int meter, float value) override;
    void setMeterDecreaseStep(int meter, float step) override;

  private:
    void loadControlBitmaps();
    void releaseControlBitmaps();
    // Sets the views of one parameter from the effect.
    void refresh(VstInt32 index);

    CParamDisplay* addDisplay(const CRect& rect, const CPoint& backOffset, CHoriTxtAlign align,
                              float value, CParamDisplay::StringConvert convert);
    CHorizontalSlider* addSlider(const CRect& rect, VstInt32 tag, const CPoint& handleOffset);
    COnOffButton* addButton(const CRect& rect, VstInt32 tag, CBitmap* bitmap);
    CVuMeter* addMeter(const CRect& rect);
    CVuMeter* meter(int index) const;

    BalvettaEffect* balvetta;

    CBitmap* background = nullptr;
    CBitmap* handleBitmap = nullptr;
    CBitmap* meterOnBitmap = nullptr;
    CBitmap* meterOffBitmap = nullptr;
    CBitmap* processBitmap = nullptr;
    CBitmap* swapBitmap = nullptr;
    CBitmap* invertLeftBitmap = nullptr;
    CBitmap* invertRightBitmap = nullptr;
    CBitmap* aboutBitmap = nullptr;

    // References into the frame, which owns the views; stale while closed.
    CHorizontalSlider* widthSlider = nullptr;
    CHorizontalSlider* gainSlider = nullptr;
    CHorizontalSlider* balanceSlider = nullptr;
    CHorizontalSlider* stabilitySlider = nullptr;
    CHorizontalSlider* centerPosSlider = nullptr;
    CParamDisplay* widthDisplay = nullptr;
    CParamDisplay* gainDisplay = nullptr;
    CParamDisplay* balanceDisplay = nullptr;
    CParamDisplay* stabilityDisplay = nullptr;
    CParamDisplay* centerPosDisplay = nullptr;
    COnOffButton* processButton = nullptr;
    COnOffButton* swapButton = nullptr;
    COnOffButton* invertLeftButton = nullptr;
    COnOffButton* invertRightButton = nullptr;
    CVuMeter* midSideMeter = nullptr;
    CVuMeter* leftRightMeter = nullptr;
    CParamDisplay* labels[9] = {};
    AboutView* aboutView = nullptr;
};
