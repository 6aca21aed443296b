// What a control tells when the user changes its value.
#pragma once

class CControl;
class CDrawContext;

class CControlListener {
  public:
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;

  protected:
    ~CControlListener() = default;
};
