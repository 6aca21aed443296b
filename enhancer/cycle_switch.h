// The enhancer's mode switch: a bitmap of stateCount images stacked from the top, one per
// state. Each left press moves on to the next state, after the last back to the first;
// the value is the state's number, 0 to stateCount - 1.
#pragma once

#include "kit/control.h"

class CycleSwitch : public CControl {
  public:
    CycleSwitch(const CRect& size, CControlListener* listener, long tag, CBitmap* bitmap,
                long stateCount);
    ~CycleSwitch() override;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

    long getStateCount() const { return stateCount; }

  private:
    CBitmap* bitmap;
    long stateCount;
};
