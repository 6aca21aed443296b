// One effect of a plug-in record as a plug-in interface other than VST 2 holds it: made
// directly through the record with this object as its host, which answers the effect's
// few requests itself (version, sample rate, block size, output latency, automation).
// The interface's calls become the effect's calls in the order and form a VST 2 host
// makes them, so that the effect cannot tell the difference and sounds the same.
#pragma once

#include <atomic>

#include "base/relaxed.h"
#include "frame/plugin.h"

class EffectInstance {
  public:
    // Hears the edits made in the effect's editor (its automation requests), on the
    // thread the editor runs on.
    class EditListener {
      public:
        virtual void parameterEdited(int index, float value) = 0;

      protected:
        ~EditListener() = default;
    };

    // The effect is made at this rate, which it is given before anything else, and told
    // the block size; made() is false when it could not be made.
    EffectInstance(const Plugin& plugin, double sampleRate, int blockSize);
    ~EffectInstance();
    EffectInstance(const EffectInstance&) = delete;
    EffectInstance& operator=(const EffectInstance&) = delete;

    bool made() const { return effect != nullptr; }
    const Plugin& plugin() const { return record; }
    const EffectDescription& description() const { return *record.description; }
    int parameterCount() const { return effect->getAeffect()->numParams; }
    int programCount() const { return effect->getAeffect()->numPrograms; }

    void setSampleRate(double rate);
    void setBlockSize(int frames);
    // Processing switched on (resume) and off (suspend).
    void resume() { dispatch(effMainsChanged, 0, 1); }
    void suspend() { dispatch(effMainsChanged, 0, 0); }

    // The audio path, as a VST 2 host calls it; any thread, never blocking.
    void setParameter(int index, float value) { effect->setParameter(index, value); }
    float parameter(int index) const { return effect->getParameter(index); }
    void process(float** inputs, float** outputs, int frames) {
        effect->processReplacing(inputs, outputs, frames);
    }

    // What the effect shows for a parameter: its display text and its label, trimmed of
    // the blanks the labels are padded with ("0.50", "dB"); texts of 64 bytes.
    void parameterDisplay(int index, char* text);
    void parameterLabel(int index, char* text);
    // The parameter's name ("width").
    void parameterName(int index, char* text);

    int program() { return static_cast<int>(dispatch(effGetProgram)); }
    void setProgram(int index) { dispatch(effSetProgram, 0, index); }
    // A program's name; false outside the bank.
    bool programName(int index, char* text);
    // Renames the current program.
    void setProgramName(const char* name);
    // The label of an input or output pin ("My 1 In").
    void pinLabel(bool input, int index, char* text);
    // The effect's name, vendor and version as its VST 2 build reports them.
    void effectName(char* text);
    void vendor(char* text);
    int vendorVersion() { return static_cast<int>(dispatch(effGetVendorVersion)); }

    // The editor, on one thread of the interface's choosing (its UI thread).
    bool hasEditor() const { return effect->getEditor() != nullptr; }
    // Its fixed size in pixels; false without an editor.
    bool editorSize(int& width, int& height);
    bool openEditor(void* parentWindow);
    void idleEditor() { dispatch(effEditIdle); }
    void closeEditor() { dispatch(effEditClose); }
    // While open: its own window in the parent and the descriptor its events arrive on.
    void* editorWindow() const;
    int editorEventSource() const;
    // While open: tick(context) every milliseconds from the window system's timers, on the
    // editor's thread, until it closes; false where the window system gives none (X).
    bool startEditorTimer(unsigned milliseconds, void (*tick)(void* context), void* context);
    // Shows a parameter's value in the editor without changing the effect.
    void showParameter(int index, float value);

    // Where the editor's edits go (null: nowhere). Set on the editor's thread.
    void setEditListener(EditListener* listener) { editListener = listener; }

  private:
    static VstIntPtr VSTCALLBACK hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                              VstIntPtr value, void* ptr, float opt);
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, float opt);
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);

    const Plugin& record;
    AudioEffect* effect = nullptr;
    Relaxed<float> sampleRate;
    Relaxed<int> blockSize;
    std::atomic<EditListener*> editListener{nullptr};
};
