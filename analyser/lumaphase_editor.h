// The analyser's editor, laid out from its table (lumaphase_layout.h). Processing feeds the
// goniometer, meters, readouts and labels itself, through the views this editor gives it;
// the channel labels name what the meters measure, L and R or S and M.
#pragma once

#include "analyser/goniometer_view.h"
#include "analyser/lumaphase_editor_views.h"
#include "analyser/lumaphase_effect.h"
#include "analyser/lumaphase_layout.h"
#include "analyser/peak_bar_meter.h"
#include "frame/effect_with_editor.h"
#include "frame/layout_editor.h"

class LumaphaseEditor : public LayoutEditor {
  public:
    // Loads every bitmap; a missing graticule or off-screen picture is reported.
    explicit LumaphaseEditor(LumaphaseEffect* effect);
    ~LumaphaseEditor() override;

    // The views, for tests; stale while the editor is closed.
    GoniometerView* getScreen() const {
        return static_cast<GoniometerView*>(view(kLumaphaseScreenRow));
    }
    PeakBarMeter* getMeter(int index) const {
        return static_cast<PeakBarMeter*>(
            view(index == 0 ? kLumaphaseMeter1Row : kLumaphaseMeter2Row));
    }

  protected:
    // The level's readout shows half the goniometer's zoom in dB.
    float displayedValue(VstInt32 parameter) const override;
    CControl* makeOwnView(const LayoutView& view) override;
    void refreshOwn(VstInt32 index) override;
    void attachViews() override;
    // Every display starts from empty, the effect's measuring with it.
    void opened() override;

  private:
    LumaphaseEffect* lumaphase;
    LumaphaseEditorViews views;
    CBitmap* offscreen = nullptr;  // the goniometer's picture
};

// The analyser as a host gets it.
using LumaphaseEffectWithEditor = EffectWithEditor<LumaphaseEffect, LumaphaseEditor>;
