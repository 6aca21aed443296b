// The editor base of every plug-in editor: the plug-in interface's editor protocol on
// top of a frame. A derived editor builds its frame and views in open and deletes the
// frame in close; this base answers the rectangle, idles the frame and keeps the flag
// that a parameter change set.
#pragma once

#include "base/relaxed.h"
#include "kit/frame.h"
#include "vst/audioeffect.h"

class AEffGUIEditor : public AEffEditor {
  public:
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    bool getRect(ERect** rect) override;
    // Remembers the parent window and marks an update as pending.
    bool open(void* parentWindow) override;
    void close() override;
    // Runs a pending update, then lets the frame redraw what changed.
    void idle() override;
    void update() override {}
    // Any thread may call it: it only sets a flag.
    void postUpdate() override { updateFlag = true; }
    void setParameter(VstInt32 index, float value) override;
    // A redraw asked for by the host: the part of the frame inside rect (all without one).
    virtual void draw(ERect* rect);
    void* getWindow() const override;
    int getEventSource() const override;
    bool startIdleTimer(unsigned milliseconds, void (*tick)(void* context), void* context) override;

    CFrame* getFrame() const { return frame; }

  protected:
    ERect rect;
    CFrame* frame = nullptr;
    Relaxed<bool> updateFlag{false};
};
