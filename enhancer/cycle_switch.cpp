#include "enhancer/cycle_switch.h"

#include <cstdint>

#include "frame/formatters.h"
#include "kit/mouse_buttons.h"

CycleSwitch::CycleSwitch(const CRect& rect, CControlListener* controlListener, long controlTag,
                         CBitmap* stateBitmap, long states)
    : CControl(rect, controlListener, controlTag),
      bitmap(stateBitmap),
      stateCount(states > 0 ? states : 1) {
    if (bitmap) bitmap->remember();
}

CycleSwitch::~CycleSwitch() {
    if (bitmap) bitmap->forget();
}

void CycleSwitch::draw(CDrawContext* context) {
    if (!bitmap) return;
    // A value beyond the states (only a host can set one) shows the nearest state, as the
    // effect runs the nearest mode for it.
    long state = truncateToInt(value.load());
    if (state < 0) state = 0;
    if (state >= stateCount) state = stateCount - 1;
    const long top = bitmap->getHeight() / stateCount * state;
    bitmap->draw(context, size, CPoint(0, top));
}

void CycleSwitch::mouse(CDrawContext* context, CPoint& where) {
    (void)where;
    if (!mouseEnabled) return;
    if (!(context->getMouseButtons() & kLButton)) return;
    int64_t next = (static_cast<int64_t>(truncateToInt(value.load())) + 1) % stateCount;
    if (next < 0) next += stateCount;
    value = static_cast<float>(next);
    setDirty(false);
    draw(context);
    notifyListener(context);
}
