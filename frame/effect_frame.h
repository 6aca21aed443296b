// The effect frame every plug-in's core class is built on: the parameter store, the
// program bank and the answers to the host's requests that all four plug-ins share.
#pragma once

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/relaxed.h"
#include "frame/editor_hand_over.h"
#include "frame/editor_meters.h"
#include "frame/effect_description.h"
#include "vst/audioeffectx.h"

// Writes a pin's label ("My 1 In") and flags; index 0 and 1 only.
bool describePin(VstInt32 index, const char* direction, VstPinProperties* properties);

template <class Program>
class EffectFrame : public AudioEffectX {
  public:
    static constexpr int kNumParams = Program::kNumValues;

    EffectFrame(audioMasterCallback audioMaster, VstInt32 programCount,
                const EffectDescription& effectDescription)
        : AudioEffectX(audioMaster, programCount, kNumParams), description(effectDescription) {
        setNumInputs(2);
        setNumOutputs(2);
        setUniqueID(description.uniqueID);
    }
    ~EffectFrame() override { delete[] programs; }

    // False when the program bank could not be allocated: such an effect is not handed out.
    bool usable() const { return programs != nullptr; }

    float getParameter(VstInt32 index) override {
        return isParameter(index) ? parameterValue[index].load() : 0.0f;
    }

    // Stores the value as given, derives the working values, then flags the editor.
    void setParameter(VstInt32 index, float value) override {
        if (isParameter(index)) {
            parameterValue[index] = value;
            if (programs) programs[curProgram].values[index] = value;
            deriveWorkingValues(index, value);
        }
        if (editor) editor->postUpdate();
    }

    void getParameterName(VstInt32 index, char* text) override {
        if (isParameter(index)) std::strcpy(text, description.parameters[index].name);
    }
    void getParameterLabel(VstInt32 index, char* text) override {
        if (isParameter(index)) std::strcpy(text, description.parameters[index].label);
    }

    void setProgram(VstInt32 index) override { applyProgram(index, nullptr); }

    void setProgramName(char* name) override {
        if (!programs) return;
        char* target = programs[curProgram].name;
        std::strncpy(target, name, kVstMaxProgNameLen - 1);
        target[kVstMaxProgNameLen - 1] = 0;
    }

    // A program named exactly "Init" reads back with its number ("Init 3").
    void getProgramName(char* text) override {
        if (!programs) {
            *text = 0;
            return;
        }
        const char* name = programs[curProgram].name;
        if (std::strcmp(name, "Init") == 0)
            std::snprintf(text, kVstMaxProgNameLen, "Init %d", static_cast<int>(curProgram) + 1);
        else
            std::strcpy(text, name);
    }

    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override {
        (void)category;
        if (!isProgram(index)) return false;
        std::strcpy(text, programs[index].name);
        return true;
    }

    bool copyProgram(VstInt32 destination) override {
        if (!isProgram(destination)) return false;
        programs[destination] = programs[curProgram];
        return true;
    }

    bool getInputProperties(VstInt32 index, VstPinProperties* properties) override {
        return describePin(index, "In", properties);
    }
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override {
        return describePin(index, "Out", properties);
    }
    bool getEffectName(char* name) override {
        std::strcpy(name, description.effectName);
        return true;
    }
    bool getVendorString(char* text) override {
        std::strcpy(text, description.vendor);
        return true;
    }
    bool getProductString(char* text) override {
        std::strcpy(text, description.product);
        return true;
    }
    VstInt32 getVendorVersion() override { return 1; }
    VstInt32 canDo(char* text) override {
        (void)text;
        return 0;
    }

    // Reported, then reset; nothing raises it, so hosts always see 0.
    float getVu() override {
        const float level = vuLevel;
        vuLevel = 0.0f;
        return level;
    }

    // Open while the editor's views exist; processing touches views only through it.
    EditorHandOver editorOpen;
    // The editor's meters, registered by an editor that has meters processing feeds.
    EditorMeters* editorMeters = nullptr;
    // How many blocks the displays lag behind the audio, so they show what is heard.
    VstInt32 latencyBlocks = 0;

  protected:
    bool isParameter(VstInt32 index) const { return index >= 0 && index < kNumParams; }
    bool isProgram(VstInt32 index) const { return programs && index >= 0 && index < numPrograms; }

    // Recomputes what processing reads from one parameter's new value.
    virtual void deriveWorkingValues(VstInt32 index, float value) = 0;

    // Builds the bank, every record by its constructor.
    void createPrograms() { programs = new (std::nothrow) Program[numPrograms]; }

    // The last steps of every core constructor: program 0, then the state of a suspend.
    void startUp() {
        if (programs) setProgram(0);
        suspend();
    }

    // Makes index current and applies its values through the virtual setParameter, in the
    // given order of parameter indices (kNumParams of them), or ascending without one.
    void applyProgram(VstInt32 index, const VstInt32* order) {
        if (!isProgram(index)) return;
        curProgram = index;
        for (int i = 0; i < kNumParams; ++i) {
            const VstInt32 parameter = order ? order[i] : i;
            setParameter(parameter, programs[index].values[parameter]);
        }
        if (editor) editor->postUpdate();
    }

    // Runs show(meters) while the editor is open and has meters; closing waits for it.
    template <class Show>
    void feedEditorMeters(Show show) {
        if (EditorMeters* meters = editorMeters) editorOpen.handOver([&] { show(*meters); });
    }

    void updateLatencyBlocks() {
        const VstInt32 latency = getOutputLatency();
        const VstInt32 block = updateBlockSize();
        latencyBlocks = latencyBlocksFor(description.latency, latency, block);
    }

    const EffectDescription& description;
    Relaxed<float> parameterValue[kNumParams];
    Program* programs = nullptr;
    Relaxed<float> vuLevel{0.0f};
};
