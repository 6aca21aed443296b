// The binary plug-in interface between a host and an effect: the AEffect record,
// the opcodes in both directions, flags and the records passed by pointer.
// Hosts read these by offset, so layout and numbers must stay exactly as they are.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int32_t VstInt32;
typedef int16_t VstInt16;
// Wide enough to hold a pointer, so one argument or result can carry either a number or an
// address. Its size follows the target, 4 or 8 bytes, like that of the function pointers, which is
// why AEffect has two sets of expected offsets.
typedef intptr_t VstIntPtr;

// Every function pointer of the interface uses the C calling convention; 32-bit
// Windows compilers must be told so explicitly.
#if defined(_WIN32) && !defined(_WIN64)
#define VSTCALLBACK __cdecl
#else
#define VSTCALLBACK
#endif

struct AEffect;

typedef VstIntPtr(VSTCALLBACK* audioMasterCallback)(AEffect* effect, VstInt32 opcode,
                                                    VstInt32 index, VstIntPtr value, void* ptr,
                                                    float opt);
typedef VstIntPtr(VSTCALLBACK* AEffectDispatcherProc)(AEffect* effect, VstInt32 opcode,
                                                      VstInt32 index, VstIntPtr value, void* ptr,
                                                      float opt);
typedef void(VSTCALLBACK* AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs,
                                              VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectProcessDoubleProc)(AEffect* effect, double** inputs,
                                                    double** outputs, VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectSetParameterProc)(AEffect* effect, VstInt32 index, float value);
typedef float(VSTCALLBACK* AEffectGetParameterProc)(AEffect* effect, VstInt32 index);

// Four characters as one number, the first character in the most significant byte.
constexpr VstInt32 fourCharacterCode(const char (&code)[5]) {
    // Each character passes through unsigned char first: where plain char is signed, a code above
    // 0x7F would otherwise widen to a negative number and overwrite the bytes of the characters
    // before it. Shifting unsigned values also keeps the top byte clear of signed overflow. "VstP"
    // is 0x56, 0x73, 0x74, 0x50 and gives 0x56737450. The array type of five counts the
    // terminator, so a literal of another length does not compile.
    return static_cast<VstInt32>(
        (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
        (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
        (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
        static_cast<uint32_t>(static_cast<unsigned char>(code[3])));
}

constexpr VstInt32 kEffectMagic = fourCharacterCode("VstP");

// Both sides share this one record: the function pointers take its address as their first
// argument, and the effect finds its own object through it. The compiler's natural alignment is
// part of the layout. On 64-bit targets four bytes of padding follow magic, which puts dispatcher
// at offset 8.
struct AEffect {
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;
    // On 64-bit targets flags ends at 60, so four bytes of padding put this field at 64 and
    // initialDelay at 80.
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    // Holds the AudioEffect pointer that the C entry functions cast back, so it must be stored as
    // exactly that type.
    void* object;
    void* user;
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    // Fills the record to its fixed size: 136 + 56 = 192 bytes on 64-bit targets, 88 + 56 = 144 on
    // 32-bit ones. The AudioEffect constructor leaves it zero.
    char future[56];
};

#if INTPTR_MAX == INT64_MAX
static_assert(sizeof(AEffect) == 192, "AEffect must be 192 bytes on 64-bit targets");
static_assert(offsetof(AEffect, dispatcher) == 8 && offsetof(AEffect, numPrograms) == 40 &&
                  offsetof(AEffect, flags) == 56 && offsetof(AEffect, initialDelay) == 80 &&
                  offsetof(AEffect, ioRatio) == 92 && offsetof(AEffect, object) == 96 &&
                  offsetof(AEffect, uniqueID) == 112 &&
                  offsetof(AEffect, processReplacing) == 120 && offsetof(AEffect, future) == 136,
              "AEffect layout (64-bit)");
#else
static_assert(sizeof(AEffect) == 144, "AEffect must be 144 bytes on 32-bit targets");
static_assert(offsetof(AEffect, dispatcher) == 4 && offsetof(AEffect, numPrograms) == 20 &&
                  offsetof(AEffect, flags) == 36 && offsetof(AEffect, initialDelay) == 48 &&
                  offsetof(AEffect, ioRatio) == 60 && offsetof(AEffect, object) == 64 &&
                  offsetof(AEffect, uniqueID) == 72 && offsetof(AEffect, processReplacing) == 80 &&
                  offsetof(AEffect, future) == 88,
              "AEffect layout (32-bit)");
#endif

// Single bits that are combined in AEffect::flags. The gaps in the numbering are part of the
// interface, so the values must not be closed up.
enum VstAEffectFlags : VstInt32 {
    effFlagsHasEditor = 1 << 0,
    effFlagsHasClip = 1 << 1,
    effFlagsHasVu = 1 << 2,
    effFlagsCanMono = 1 << 3,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Requests of the host to the effect, through AEffect::dispatcher.
enum AEffectOpcodes : VstInt32 {
    // Only this first entry has a written number; the others count on from it by position. Unused
    // opcodes therefore have to stay in the list, since removing or inserting one would renumber
    // all those after it.
    effOpen = 0,
    effClose,
    effSetProgram,
    effGetProgram,
    effSetProgramName,
    effGetProgramName,
    effGetParamLabel,
    effGetParamDisplay,
    effGetParamName,
    effGetVu,
    effSetSampleRate,
    effSetBlockSize,
    effMainsChanged,
    effEditGetRect,
    effEditOpen,
    effEditClose,
    effEditDraw,
    effEditMouse,
    effEditKey,
    effEditIdle,
    effEditTop,
    effEditSleep,
    effIdentify,
    effGetChunk,
    effSetChunk,
    effProcessEvents,
    effCanBeAutomated,
    effString2Parameter,
    effGetNumProgramCategories,
    effGetProgramNameIndexed,
    effCopyProgram,
    effConnectInput,
    effConnectOutput,
    effGetInputProperties,
    effGetOutputProperties,
    effGetPlugCategory,
    effGetCurrentPosition,
    effGetDestinationBuffer,
    effOfflineNotify,
    effOfflinePrepare,
    effOfflineRun,
    effProcessVarIo,
    effSetSpeakerArrangement,
    effSetBlockSizeAndSampleRate,
    effSetBypass,
    effGetEffectName,
    effGetErrorText,
    effGetVendorString,
    effGetProductString,
    effGetVendorVersion,
    effVendorSpecific,
    effCanDo,
    effGetTailSize,
    effIdle,
    effGetIcon,
    effSetViewPosition,
    effGetParameterProperties,
    effKeysRequired,
    effGetVstVersion,
};
// Spot checks along the list: a single entry added or removed before effGetVstVersion moves it off
// 58 and stops the build.
static_assert(effGetEffectName == 45 && effCanDo == 51 && effGetVstVersion == 58, "opcodes");

// Requests of the effect to the host, through the audioMaster callback.
enum AudioMasterOpcodes : VstInt32 {
    // Numbers are written out here because the list has gaps, such as 4 and 5.
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterCanDo = 37,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// Documented text sizes, terminator excluded.
enum VstStringLengths {
    kVstMaxProgNameLen = 24,  // including the terminator
    // The value texts use this as their width and add a terminator, so a buffer for them needs at
    // least 9 bytes.
    kVstMaxParamStrLen = 8,
    kVstMaxEffectNameLen = 32,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
};

enum VstPinPropertiesFlags : VstInt32 {
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

struct VstPinProperties {
    char label[64];
    VstInt32 flags;
    VstInt32 arrangementType;
    char shortLabel[8];
    char future[48];
};
static_assert(sizeof(VstPinProperties) == 128, "VstPinProperties must be 128 bytes");

// The order is top, left, bottom, right, unlike the Windows RECT, which starts with left, so the
// two cannot be copied onto each other. The width is right - left.
struct ERect {
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};
static_assert(sizeof(ERect) == 8, "ERect must be 8 bytes");
