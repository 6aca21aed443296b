// The analyser's goniometer: the traces the effect captures, drawn as connected lines
// over the graticule, the last eight of them in greens that brighten towards the newest.
// In hold mode nothing is erased, so every trace drawn stays until a click or a clear.
// The picture is kept in an off-screen bitmap and copied to the window at every draw.
#pragma once

#include <cstdint>
#include <memory>

#include "analyser/trace_point.h"
#include "base/relaxed.h"
#include "frame/formatters.h"
#include "kit/control.h"
#include "kit/offscreen_context.h"

class GoniometerView final : public CControl {
  public:
    static constexpr int kHistory = 8;
    // Where a trace point (0, 0) lands in the off-screen picture.
    static constexpr long kCentreX = 88;
    static constexpr long kCentreY = 79;

    // background is the graticule and offscreen the picture the view draws into, both
    // the editor's (the view takes no reference); either may be null.
    GoniometerView(const CRect& size, CControlListener* listener, CBitmap* background,
                   CBitmap* offscreen);
    ~GoniometerView() override;

    void draw(CDrawContext* context) override;
    // A click erases the picture; the window shows it at the next draw.
    void mouse(CDrawContext* context, CPoint& where) override;

    // Audio thread. Taken only while readyCount is not 0; in hold mode each trace taken
    // lowers it, so every trace taken is drawn.
    void setPoints(const TracePoint* points, int count) {
        if (readyCount == 0) return;
        for (int i = kHistory - 1; i > 0; --i) history[i] = history[i - 1].load();
        history[0] = points;
        pointCount = count;
        if (holdMode == 1) readyCount = readyCount - 1;
    }
    void setHoldMode(float value) { holdMode = truncateToInt(static_cast<double>(value) + 0.5); }
    // Also asks for that draw: in hold mode a clear may have taken the last trace the view
    // would take before drawing, and without a draw no trace would come again.
    void clearOnNextDraw() {
        clearPending = 1;
        setDirty();
    }

    bool inHoldMode() const { return holdMode != 0; }

    // How many more traces the view takes before it next draws: 8 at first, 1 after a draw.
    Relaxed<int32_t> readyCount{kHistory};

  private:
    void makeOffscreenContext(CDrawContext* context);
    void eraseOffscreen();
    void drawTrace(const TracePoint* points, int count, const CColor& colour);

    // The graticule; the control's own background (CControl's) stays empty.
    CBitmap* background;
    CBitmap* offscreen;
    std::unique_ptr<COffscreenContext> offscreenContext;
    CRect drawRect;
    // Entry 0 the newest trace; the buffers are the effect's and never move.
    Relaxed<const TracePoint*> history[kHistory];
    Relaxed<int32_t> pointCount{0};
    Relaxed<int32_t> holdMode{0};
    Relaxed<int32_t> clearPending{1};
};
