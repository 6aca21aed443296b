// The extended effect base class: program categories and names by index, pin
// properties, product strings, capabilities and the host requests behind them.
#pragma once

#include "vst/audioeffect.h"

// The defaults decline: a method that would fill a buffer returns false and leaves it untouched,
// and the dispatcher passes that on as 0. An effect overrides just what it supports.
class AudioEffectX : public AudioEffect {
  public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
        : AudioEffect(audioMaster, numPrograms, numParams) {}

    // An override in a further derived class should pass the opcodes it does not handle to this
    // one, or the requests decoded here and in the base are lost.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                         float opt) override;

    virtual VstInt32 processEvents(void* events) {
        (void)events;
        return 0;
    }
    virtual bool canParameterBeAutomated(VstInt32 index) {
        (void)index;
        // Parameters count as automatable for any index, even one out of range, unless an override
        // says otherwise.
        return true;
    }
    virtual bool string2parameter(VstInt32 index, char* text) {
        (void)index, (void)text;
        return false;
    }
    virtual VstInt32 getNumCategories() { return 1; }
    // The buffer is not null when the call comes from the dispatcher, but category and index
    // arrive unchecked.
    virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) {
        (void)category, (void)index, (void)text;
        return false;
    }
    virtual bool copyProgram(VstInt32 destination) {
        (void)destination;
        return false;
    }
    virtual bool getInputProperties(VstInt32 index, VstPinProperties* properties) {
        (void)index, (void)properties;
        return false;
    }
    virtual bool getOutputProperties(VstInt32 index, VstPinProperties* properties) {
        (void)index, (void)properties;
        return false;
    }
    virtual VstInt32 getPlugCategory() { return 0; }
    virtual bool getEffectName(char* name) {
        (void)name;
        return false;
    }
    virtual bool getVendorString(char* text) {
        (void)text;
        return false;
    }
    virtual bool getProductString(char* text) {
        (void)text;
        return false;
    }
    virtual VstInt32 getVendorVersion() { return 0; }
    // The text names the ability asked about. The number returned reaches the host unchanged,
    // unlike the bool answers, which become 1 or 0.
    virtual VstInt32 canDo(char* text) {
        (void)text;
        return 0;
    }
    virtual VstInt32 getGetTailSize() { return 0; }
    virtual bool keysRequired() { return false; }
    virtual VstInt32 getVstVersion() { return 2; }

    // Host requests.
    VstInt32 getOutputLatency();
    VstInt32 getInputLatency();
    // Asks the host for its block size and keeps the answer as the effect's block size.
    VstInt32 updateBlockSize();
    // Keeps the current rate when the host's answer is not positive, and returns the rate now in
    // use.
    float updateSampleRate();
};
