// The analyser's editor: the goniometer, two bar meters with their channel labels and
// held-peak readouts, the level slider with its dB readout, the AUTO, HOLD and LR/SM
// switches and the about panel on a 302 x 214 background. Processing feeds the
// goniometer, meters, readouts and labels itself, through the views this editor gives it.
#pragma once

#include "analyser/goniometer_view.h"
#include "analyser/lumaphase_editor_views.h"
#include "analyser/lumaphase_effect.h"
#include "analyser/peak_bar_meter.h"
#include "frame/about_view.h"
#include "kit/vstgui.h"

class LumaphaseEditor : public AEffGUIEditor, public CControlListener {
  public:
    static constexpr long kEditorWidth = 302;
    static constexpr long kEditorHeight = 214;
    static constexpr long kAboutTag = 5;

    // Loads every bitmap; a missing graticule or off-screen picture is reported.
    explicit LumaphaseEditor(LumaphaseEffect* effect);
    ~LumaphaseEditor() override;

    // Builds the views, opens the hand-over, then resets the effect's displays.
    bool open(void* parentWindow) override;
    void close() override;
    // Brings the controls of a parameter up to the effect's values (the value passed is
    // not used); nothing happens while the editor is closed.
    void setParameter(VstInt32 index, float value) override;
    void valueChanged(CDrawContext* context, CControl* control) override;

    // The views, for tests; stale while the editor is closed.
    GoniometerView* getScreen() const { return screen; }
    PeakBarMeter* getMeter(int index) const { return index == 0 ? meter1 : meter2; }

  private:
    // Sets the views of one parameter from the effect.
    void refresh(VstInt32 index);
    void showStereoMode();

    PeakBarMeter* addMeter(const CRect& rect, CBitmap* lit, CBitmap* unlit, CBitmap* peak);
    CParamDisplay* addDisplay(const CRect& rect, const CPoint& backOffset, CHoriTxtAlign align,
                              CFont font, const CColor& colour, float value,
                              CParamDisplay::StringConvert convert);
    COnOffButton* addButton(const CRect& rect, VstInt32 tag, CBitmap* bitmap);

    LumaphaseEffect* lumaphase;
    LumaphaseEditorViews views;

    // Held from construction to destruction.
    CBitmap* background = nullptr;
    CBitmap* graticule = nullptr;
    CBitmap* handleBitmap = nullptr;
    CBitmap* autoBitmap = nullptr;
    CBitmap* holdBitmap = nullptr;
    CBitmap* stereoModeBitmap = nullptr;
    CBitmap* meter1Lit = nullptr;
    CBitmap* meter2Lit = nullptr;
    CBitmap* meter1Unlit = nullptr;
    CBitmap* meter2Unlit = nullptr;
    CBitmap* meter1Peak = nullptr;
    CBitmap* meter2Peak = nullptr;
    CBitmap* aboutBitmap = nullptr;
    CBitmap* offscreen = nullptr;  // the goniometer's picture

    // References into the frame, which owns the views; stale while closed.
    GoniometerView* screen = nullptr;
    PeakBarMeter* meter1 = nullptr;
    PeakBarMeter* meter2 = nullptr;
    CVerticalSlider* levelSlider = nullptr;
    CParamDisplay* levelDisplay = nullptr;
    CParamDisplay* channelLabel1 = nullptr;
    CParamDisplay* channelLabel2 = nullptr;
    CParamDisplay* heldPeakReadout2 = nullptr;
    CParamDisplay* heldPeakReadout1 = nullptr;
    CParamDisplay* levelCaption = nullptr;
    COnOffButton* autoButton = nullptr;
    COnOffButton* holdButton = nullptr;
    COnOffButton* stereoModeButton = nullptr;
    AboutView* aboutView = nullptr;
};
