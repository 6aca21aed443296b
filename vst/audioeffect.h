// The plug-in interface's effect base class: it fills the AEffect record, decodes the
// host's dispatcher requests into virtual operations and wraps the host callback.
#pragma once

#include "base/relaxed.h"
#include "vst/aeffect.h"

class AudioEffect;

// The editor protocol as the effect sees it. The editor kit derives its editor from this.
class AEffEditor {
  public:
    explicit AEffEditor(AudioEffect* effect);
    virtual ~AEffEditor() = default;

    virtual bool getRect(ERect** rect) {
        *rect = nullptr;
        return false;
    }
    virtual bool open(void* parentWindow) {
        systemWindow = parentWindow;
        return true;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual void idle() {}
    virtual void update() {}
    virtual void postUpdate() {}
    // Brings the controls bound to a parameter up to date (the effect calls this on every change).
    virtual void setParameter(VstInt32 index, float value) {
        (void)index;
        (void)value;
    }
    // While open: the editor's own window inside the parent (an X Window or an HWND), and
    // a file descriptor that becomes readable when events wait for it (-1 where none);
    // for plug-in interfaces that embed an editor by its window and idle it on events.
    virtual void* getWindow() const { return nullptr; }
    virtual int getEventSource() const { return -1; }
    // While open: calls tick(context) on the editor's thread every milliseconds through
    // the window system's own timers, until the editor closes; false where the window
    // system has none for it (on X the host's loop idles the editor). For plug-in
    // interfaces whose hosts call no editor idle.
    virtual bool startIdleTimer(unsigned milliseconds, void (*tick)(void* context), void* context) {
        (void)milliseconds, (void)tick, (void)context;
        return false;
    }

  protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};

class AudioEffect {
  public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    // Deletes the editor with the effect.
    virtual ~AudioEffect();

    AEffect* getAeffect() { return &cEffect; }
    AEffEditor* getEditor() const { return editor; }

    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt);

    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}

    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgramName(char* name) { (void)name; }
    virtual void getProgramName(char* name) { *name = 0; }

    virtual void setParameter(VstInt32 index, float value) {
        (void)index;
        (void)value;
    }
    virtual float getParameter(VstInt32 index) {
        (void)index;
        return 0.0f;
    }
    // Sets the parameter and tells the host, as an edit made in the editor does.
    virtual void setParameterAutomated(VstInt32 index, float value);
    virtual void getParameterLabel(VstInt32 index, char* label) { (void)index, (void)label; }
    virtual void getParameterDisplay(VstInt32 index, char* text) { (void)index, (void)text; }
    virtual void getParameterName(VstInt32 index, char* text) { (void)index, (void)text; }

    virtual float getVu() { return 0.0f; }
    virtual VstInt32 getChunk(void** data, bool isPreset) {
        (void)data, (void)isPreset;
        return 0;
    }
    virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) {
        (void)data, (void)byteSize, (void)isPreset;
        return 0;
    }
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(VstInt32 frames) { blockSize = frames; }

    virtual void process(float** inputs, float** outputs, VstInt32 sampleFrames) {
        (void)inputs, (void)outputs, (void)sampleFrames;
    }
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
        (void)inputs, (void)outputs, (void)sampleFrames;
    }

    float getSampleRate() const { return sampleRate; }
    VstInt32 getBlockSize() const { return blockSize; }

    void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }
    void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    void canMono(bool state = true) { setFlag(effFlagsCanMono, state); }
    void hasVu(bool state = true) { setFlag(effFlagsHasVu, state); }
    void hasClip(bool state = true) { setFlag(effFlagsHasClip, state); }
    void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
    // Registers the editor; the effect owns it from now on.
    void setEditor(AEffEditor* newEditor);

    // Host-side value texts: exactly eight characters and a terminator.
    static void float2string(float value, char* text);
    static void dB2string(float value, char* text);

  protected:
    // A number the host passes as a pointer-sized integer, held to the 32-bit range.
    static VstInt32 toInt32(VstIntPtr value);
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);

    float sampleRate = 44100.0f;
    AEffEditor* editor = nullptr;
    audioMasterCallback audioMaster;
    VstInt32 numPrograms;
    VstInt32 numParams;
    // Written by program changes, read by setParameter on whichever thread automates.
    Relaxed<VstInt32> curProgram{0};
    VstInt32 blockSize = 1024;
    AEffect cEffect;

  private:
    void setFlag(VstInt32 flag, bool state);
};
