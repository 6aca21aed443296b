/*
 * Decodes the requests that the base class does not handle and turns them into the virtual methods
 * of the extended effect. Whatever it does not recognise goes on to AudioEffect::dispatcher, so
 * both switches together form one table. The methods at the end work the other way: they ask the
 * host through callHost and narrow or check its answer.
 */
#include "vst/audioeffectx.h"

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
    switch (opcode) {
        case effGetProgramNameIndexed:
        case effGetInputProperties:
        case effGetOutputProperties:
        case effGetEffectName:
        case effGetVendorString:
        case effGetProductString:
        case effCanDo:
            // The methods for these requests get the pointer unchecked, so a missing buffer is
            // answered with 0 here.
            if (!ptr) return 0;
            break;
        default:
            break;
    }
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
        case effProcessEvents:
            return processEvents(ptr);
        case effCanBeAutomated:
            return canParameterBeAutomated(index) ? 1 : 0;
        case effString2Parameter:
            return ptr && string2parameter(index, text) ? 1 : 0;
        case effGetNumProgramCategories:
            return getNumCategories();
        case effGetProgramNameIndexed:
            // Here value carries the category and index the program, the reverse of the order the
            // opcode's arguments suggest.
            return getProgramNameIndexed(toInt32(value), index, text) ? 1 : 0;
        case effCopyProgram:
            return copyProgram(index) ? 1 : 0;
        case effGetInputProperties:
            return getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
        case effGetOutputProperties:
            return getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
        case effGetPlugCategory:
            return getPlugCategory();
        case effGetEffectName:
            return getEffectName(text) ? 1 : 0;
        case effGetVendorString:
            return getVendorString(text) ? 1 : 0;
        case effGetProductString:
            return getProductString(text) ? 1 : 0;
        case effGetVendorVersion:
            return getVendorVersion();
        case effCanDo:
            return canDo(text);
        case effGetTailSize:
            return getGetTailSize();
        case effKeysRequired:
            return keysRequired() ? 1 : 0;
        case effGetVstVersion:
            return getVstVersion();
        default:
            return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

VstInt32 AudioEffectX::getOutputLatency() {
    return toInt32(callHost(audioMasterGetOutputLatency));
}

VstInt32 AudioEffectX::getInputLatency() {
    return toInt32(callHost(audioMasterGetInputLatency));
}

VstInt32 AudioEffectX::updateBlockSize() {
    blockSize = toInt32(callHost(audioMasterGetBlockSize));
    return blockSize;
}

float AudioEffectX::updateSampleRate() {
    const VstIntPtr rate = callHost(audioMasterGetSampleRate);
    // Zero means no answer, which is also what callHost gives without a host callback, so the
    // previous rate is kept.
    if (rate > 0) sampleRate = static_cast<float>(rate);
    return sampleRate;
}
