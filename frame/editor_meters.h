// The bar meters of an editor as processing sees them: values and fall steps stored
// from the audio thread. An editor whose meters processing feeds registers itself with
// its effect; the effect reaches it only through its editorOpen hand-over.
#pragma once

class EditorMeters {
  public:
    virtual void setMeterValue(int meter, float value) = 0;
    virtual void setMeterDecreaseStep(int meter, float step) = 0;

  protected:
    ~EditorMeters() = default;
};
