/*
 * Joins the C function pointers of the AEffect record to the virtual methods of a C++ effect. The
 * constructor fills the record and stores the object's address in it; the free functions take that
 * address back out and forward each host call. Requests go on to the virtual dispatcher, so a
 * derived class sees them first, except closing, which is handled before it. Calls in the other
 * direction pass through callHost, which hands the host the same record. The record is a member of
 * the effect, so it is gone once the effect has been closed.
 */
#include "vst/audioeffect.h"

#include <cstring>

namespace {

AudioEffect* effectOf(AEffect* e) {
    return static_cast<AudioEffect*>(e->object);
}

VstIntPtr VSTCALLBACK dispatchEffect(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                     void* ptr, float opt) {
    AudioEffect* effect = effectOf(e);
    // Caught before the virtual dispatcher, so overrides of that method do not receive this opcode
    // from the host.
    if (opcode == effClose) {
        // Closing ends the instance: the effect deletes itself, as hosts expect.
        effect->close();
        // This requires an effect created with new. The record e points to lies inside the deleted
        // object, so nothing after this line may touch it, and the answer is a constant.
        delete effect;
        return 1;
    }
    return effect->dispatcher(opcode, index, value, ptr, opt);
}

void VSTCALLBACK processEffect(AEffect* e, float** inputs, float** outputs, VstInt32 frames) {
    effectOf(e)->process(inputs, outputs, frames);
}

void VSTCALLBACK processReplacingEffect(AEffect* e, float** inputs, float** outputs,
                                        VstInt32 frames) {
    effectOf(e)->processReplacing(inputs, outputs, frames);
}

// Forwards to setParameter, not setParameterAutomated, so a change that came from the host is not
// reported back to it.
void VSTCALLBACK setParameterEffect(AEffect* e, VstInt32 index, float value) {
    effectOf(e)->setParameter(index, value);
}

float VSTCALLBACK getParameterEffect(AEffect* e, VstInt32 index) {
    return effectOf(e)->getParameter(index);
}

}  // namespace

AEffEditor::AEffEditor(AudioEffect* owner) : effect(owner) {
    // Registering hands ownership to the effect, so an editor built with an owner must come from
    // new. setEditor only stores the pointer, which is fine while the derived editor is still
    // under construction.
    if (effect) effect->setEditor(this);
}

AudioEffect::AudioEffect(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : audioMaster(master), numPrograms(programs), numParams(params) {
    // Must come before the assignments below. It leaves the flags, the reserved fields and
    // processDoubleReplacing zero, so an effect announces no ability until a setter turns its flag
    // on.
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEffect;
    cEffect.process = processEffect;
    cEffect.setParameter = setParameterEffect;
    cEffect.getParameter = getParameterEffect;
    cEffect.numPrograms = programs;
    cEffect.numParams = params;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.uniqueID = fourCharacterCode("NoEf");
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEffect;
}

AudioEffect::~AudioEffect() {
    // The derived effect's part is already destroyed here, so an editor's destructor must not
    // count on its overrides or members.
    delete editor;
}

VstInt32 AudioEffect::toInt32(VstIntPtr value) {
    // Without the limits a large value would wrap: 5000000000 becomes 2147483647 here instead of
    // 705032704. Where VstIntPtr has 32 bits neither limit is ever passed.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<VstInt32>(value);
}

void AudioEffect::setFlag(VstInt32 flag, bool state) {
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    setFlag(effFlagsHasEditor, editor != nullptr);
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    // The value is stored before the host hears of it, so a host that reads the parameter back
    // inside the callback finds the new one.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
    // Requests that write or read a text or record need one; a host passing none gets 0.
    switch (opcode) {
        case effSetProgramName:
        case effGetProgramName:
        case effGetParamLabel:
        case effGetParamDisplay:
        case effGetParamName:
        case effEditGetRect:
            if (!ptr) return 0;
            break;
        default:
            break;
    }
    switch (opcode) {
        case effOpen:
            open();
            return 0;
        // The range is tested at full width, before the cast, so 4294967296 is dropped and does
        // not turn into program 0.
        case effSetProgram:
            // Indices outside the bank are dropped (negative ones as well).
            if (value >= 0 && value < numPrograms) setProgram(static_cast<VstInt32>(value));
            return 0;
        case effGetProgram:
            return getProgram();
        case effSetProgramName:
            setProgramName(static_cast<char*>(ptr));
            return 0;
        case effGetProgramName:
            getProgramName(static_cast<char*>(ptr));
            return 0;
        case effGetParamLabel:
            getParameterLabel(index, static_cast<char*>(ptr));
            return 0;
        case effGetParamDisplay:
            getParameterDisplay(index, static_cast<char*>(ptr));
            return 0;
        case effGetParamName:
            getParameterName(index, static_cast<char*>(ptr));
            return 0;
        case effGetVu: {
            // A meter value of 0.5 gives 16383.5 and is answered as 16383. The negated comparison
            // below also sends NaN to 0.
            const float scaled = getVu() * 32767.0f;
            // Held to the range so that no value of the meter makes the conversion undefined.
            if (!(scaled > 0.0f)) return 0;
            return scaled >= 2147483647.0f ? INT32_MAX : static_cast<VstIntPtr>(scaled);
        }
        case effSetSampleRate:
            setSampleRate(opt);
            return 0;
        case effSetBlockSize:
            setBlockSize(toInt32(value));
            return 0;
        case effMainsChanged:
            if (value)
                resume();
            else
                suspend();
            return 0;
        case effEditGetRect:
            // The host's pointer is cleared, so it is not left holding an old rectangle.
            if (!editor) {
                *static_cast<ERect**>(ptr) = nullptr;
                return 0;
            }
            return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        case effEditOpen:
            return editor && editor->open(ptr) ? 1 : 0;
        case effEditClose:
            if (editor) editor->close();
            return 0;
        case effEditIdle:
            if (editor) editor->idle();
            return 0;
        case effIdentify:
            return fourCharacterCode("NvEf");
        case effGetChunk:
            return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
        case effSetChunk:
            return ptr ? setChunk(ptr, toInt32(value), index != 0) : 0;
        default:
            return 0;
    }
}
