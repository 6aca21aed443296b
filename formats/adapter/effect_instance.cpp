/*
 * Plays the host for one effect: calls go out through dispatch to the effect's own dispatcher, and
 * the effect's requests come back through hostCallback to answer. The constructor makes the
 * effect, ties it to this object and opens it; the destructor closes it. Texts are fetched into
 * local buffers first and then copied to the caller. Apart from made() and the destructor, the
 * methods that reach the effect need it to have been made.
 */
#include "formats/adapter/effect_instance.h"

#include <cstring>

namespace {

// The effect being made: its first requests come before its record can name its host.
thread_local EffectInstance* instanceBeingMade = nullptr;

// The answer to the version request of a VST 2.4 host, which the effects were made for.
constexpr VstIntPtr kHostVersion = 2400;

// Copies text without its leading and trailing blanks.
void copyTrimmed(const char* text, char* out) {
    while (*text == ' ') ++text;
    // Measured after the leading blanks are skipped: "  dB " leaves 2 characters, and a text of
    // blanks alone leaves 0, so the loop below never reads before its start.
    std::size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') --length;
    std::memcpy(out, text, length);
    out[length] = 0;
}

}  // namespace

EffectInstance::EffectInstance(const Plugin& plugin, double rate, int frames)
    : record(plugin), sampleRate(static_cast<float>(rate)), blockSize(frames) {
    // Making the effect can already call hostCallback, before the user pointer below is set, so
    // this stands in for it. Being thread_local, it keeps instances made on different threads
    // apart.
    instanceBeingMade = this;
    effect = record.create(hostCallback);
    instanceBeingMade = nullptr;
    if (!effect) return;
    // From here on hostCallback finds this object through the effect itself.
    effect->getAeffect()->user = this;
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(effSetBlockSize, 0, blockSize);
    dispatch(effOpen);
}

EffectInstance::~EffectInstance() {
    // As a VST 2 host ends an instance: the effect deletes itself.
    if (effect) dispatch(effClose);
}

void EffectInstance::setSampleRate(double rate) {
    // Stored before the effect is told, so a request for the rate made during the call gets the
    // new one.
    sampleRate = static_cast<float>(rate);
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
}

void EffectInstance::setBlockSize(int frames) {
    blockSize = frames;
    dispatch(effSetBlockSize, 0, frames);
}

void EffectInstance::parameterDisplay(int index, char* text) {
    // Zeroed, so an effect that writes nothing gives an empty text.
    char shown[64] = {};
    dispatch(effGetParamDisplay, index, 0, shown);
    copyTrimmed(shown, text);
}

void EffectInstance::parameterLabel(int index, char* text) {
    char label[64] = {};
    dispatch(effGetParamLabel, index, 0, label);
    copyTrimmed(label, text);
}

void EffectInstance::parameterName(int index, char* text) {
    char name[64] = {};
    dispatch(effGetParamName, index, 0, name);
    copyTrimmed(name, text);
}

bool EffectInstance::programName(int index, char* text) {
    // Has 40 bytes more than the name limit, for effects that write past it; text must have room
    // for as much.
    char name[kVstMaxProgNameLen + 40] = {};
    const bool known = dispatch(effGetProgramNameIndexed, index, 0, name) != 0;
    std::strcpy(text, known ? name : "");
    return known;
}

void EffectInstance::setProgramName(const char* name) {
    // Takes at most kVstMaxProgNameLen - 1 characters. The last byte stays zero, so a longer name
    // is cut but still ends.
    char copy[kVstMaxProgNameLen] = {};
    std::strncpy(copy, name, kVstMaxProgNameLen - 1);
    dispatch(effSetProgramName, 0, 0, copy);
}

void EffectInstance::pinLabel(bool input, int index, char* text) {
    VstPinProperties properties = {};
    const bool known = dispatch(input ? effGetInputProperties : effGetOutputProperties, index, 0,
                                &properties) != 0;
    // A label that fills its whole array would have no end without this.
    properties.label[sizeof properties.label - 1] = 0;
    std::strcpy(text, known ? properties.label : "");
}

void EffectInstance::effectName(char* text) {
    char name[kVstMaxEffectNameLen + 40] = {};
    dispatch(effGetEffectName, 0, 0, name);
    std::strcpy(text, name);
}

void EffectInstance::vendor(char* text) {
    char name[kVstMaxVendorStrLen + 40] = {};
    dispatch(effGetVendorString, 0, 0, name);
    std::strcpy(text, name);
}

bool EffectInstance::editorSize(int& width, int& height) {
    ERect* rect = nullptr;
    // The effect hands back a pointer to a rectangle rather than filling one in. On false, width
    // and height keep their old values.
    if (!hasEditor() || !dispatch(effEditGetRect, 0, 0, &rect) || !rect) return false;
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    return true;
}

bool EffectInstance::openEditor(void* parentWindow) {
    return hasEditor() && dispatch(effEditOpen, 0, 0, parentWindow) != 0;
}

void* EffectInstance::editorWindow() const {
    return hasEditor() ? effect->getEditor()->getWindow() : nullptr;
}

int EffectInstance::editorEventSource() const {
    return hasEditor() ? effect->getEditor()->getEventSource() : -1;
}

bool EffectInstance::startEditorTimer(unsigned milliseconds, void (*tick)(void* context),
                                      void* context) {
    // Fetched once and tested, so an effect without an editor answers false.
    AEffEditor* editor = effect->getEditor();
    return editor && editor->startIdleTimer(milliseconds, tick, context);
}

void EffectInstance::showParameter(int index, float value) {
    if (AEffEditor* editor = effect->getEditor()) editor->setParameter(index, value);
}

VstIntPtr VSTCALLBACK EffectInstance::hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                   VstIntPtr value, void* ptr, float opt) {
    (void)value, (void)ptr;
    // The user pointer is still null while the effect is being made. With neither source, only the
    // version request gets a real answer.
    EffectInstance* instance =
        effect && effect->user ? static_cast<EffectInstance*>(effect->user) : instanceBeingMade;
    if (!instance) return opcode == audioMasterVersion ? kHostVersion : 0;
    return instance->answer(opcode, index, opt);
}

VstIntPtr EffectInstance::answer(VstInt32 opcode, VstInt32 index, float opt) {
    switch (opcode) {
        case audioMasterVersion:
            return kHostVersion;
        case audioMasterGetSampleRate:
            // The answer is an integer, so a fraction of the rate is dropped.
            return static_cast<VstIntPtr>(sampleRate);
        case audioMasterGetBlockSize:
            return blockSize;
        case audioMasterGetOutputLatency:
            return 0;
        case audioMasterAutomate:
            // Read once into a local, so the pointer tested is the one called even if
            // setEditListener changes it in between.
            if (EditListener* listener = editListener) listener->parameterEdited(index, opt);
            return 0;
        default:
            return 0;
    }
}

VstIntPtr EffectInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
    // This local hides the member of the same name: here it is the effect's AEffect, not the
    // plug-in record.
    AEffect* record = effect->getAeffect();
    return record->dispatcher(record, opcode, index, value, ptr, opt);
}
