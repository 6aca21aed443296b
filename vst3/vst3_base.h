// The ground of the VST 3 binary interface between a host and a plug-in module: the calling
// convention, the fixed-size types, the result codes (which differ by platform), the
// 16-byte identifiers with their per-platform byte order, and the root interfaces every
// object of the interface derives from. An interface is a class without data whose methods
// are all pure virtual; its vtable holds its base's slots first, then its own in the order
// declared here. No interface has a virtual destructor (it would add slots), so objects are
// deleted only through their own final class. Arguments the published interface passes by
// reference travel as pointers; they are declared as pointers here, so that a null one
// can be refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// 32-bit Windows: callee-pops with `this` on the stack, on both sides. 64-bit Windows has
// one convention; Linux uses the system's default.
#if defined(_WIN32) && !defined(_WIN64)
#define KIV_VST3_CALL __stdcall
#else
#define KIV_VST3_CALL
#endif

namespace vst3 {

using int8 = char;
using int16 = int16_t;
using int32 = int32_t;
using int64 = int64_t;
using uint8 = uint8_t;
using uint32 = uint32_t;
using uint64 = uint64_t;
using TBool = uint8;  // non-zero is true
using tresult = int32;
using char8 = char;
using char16 = char16_t;  // UTF-16, not wchar_t (4 bytes on Linux)
using TChar = char16;
using String128 = TChar[128];
using FIDString = const char8*;
using TUID = int8[16];

// Results: success is exactly 0 everywhere; Windows uses COM's HRESULT values.
#ifdef _WIN32
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = 0;
constexpr tresult kResultFalse = 1;
constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
constexpr tresult kInternalError = static_cast<tresult>(0x80004005u);
constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFu);
constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);
#else
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = 0;
constexpr tresult kResultFalse = 1;
constexpr tresult kNoInterface = -1;
constexpr tresult kInvalidArgument = 2;
constexpr tresult kNotImplemented = 3;
constexpr tresult kInternalError = 4;
constexpr tresult kNotInitialized = 5;
constexpr tresult kOutOfMemory = 6;
#endif

// Identifiers are published as four 32-bit numbers l1 l2 l3 l4. Linux keeps each number's
// most significant byte first; Windows builds (COM compatible, MinGW too) store them as a
// GUID: l1 little-endian, each 16-bit half of l2 little-endian, l3 and l4 as on Linux.
enum class UidLayout { plain, com };
#ifdef _WIN32
constexpr UidLayout kPlatformUidLayout = UidLayout::com;
#else
constexpr UidLayout kPlatformUidLayout = UidLayout::plain;
#endif

// The 16 bytes of an identifier as the platform's interface compares them.
struct Uid {
    int8 bytes[16];
};

constexpr Uid uidOf(uint32 l1, uint32 l2, uint32 l3, uint32 l4,
                    UidLayout layout = kPlatformUidLayout) {
    Uid uid{};
    const uint32 words[4] = {l1, l2, l3, l4};
    for (int w = 0; w < 4; ++w)
        for (int b = 0; b < 4; ++b)
            uid.bytes[4 * w + b] = static_cast<int8>((words[w] >> (24 - 8 * b)) & 0xffu);
    if (layout == UidLayout::com) {
        const int8 first[8] = {uid.bytes[0], uid.bytes[1], uid.bytes[2], uid.bytes[3],
                               uid.bytes[4], uid.bytes[5], uid.bytes[6], uid.bytes[7]};
        const int order[8] = {3, 2, 1, 0, 5, 4, 7, 6};
        for (int i = 0; i < 8; ++i) uid.bytes[i] = first[order[i]];
    }
    return uid;
}

// The four numbers back from an identifier's bytes in a layout.
struct UidNumbers {
    uint32 l[4];
};
UidNumbers uidNumbers(const int8* bytes, UidLayout layout = kPlatformUidLayout);

// Identifiers are compared as 16 raw bytes.
inline bool sameUid(const int8* bytes, const Uid& uid) {
    return bytes && std::memcmp(bytes, uid.bytes, sizeof uid.bytes) == 0;
}

// The root of every interface: reference counting and asking for other interfaces.
// New objects start with one reference; addRef and release answer the new count.
class FUnknown {
  public:
    virtual tresult KIV_VST3_CALL queryInterface(const TUID iid, void** obj) = 0;
    virtual uint32 KIV_VST3_CALL addRef() = 0;
    virtual uint32 KIV_VST3_CALL release() = 0;

    static constexpr Uid iid = uidOf(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

  protected:
    ~FUnknown() = default;
};

// What the host initialises a plug-in's component and controller with, once each.
class IPluginBase : public FUnknown {
  public:
    virtual tresult KIV_VST3_CALL initialize(FUnknown* context) = 0;
    virtual tresult KIV_VST3_CALL terminate() = 0;

    static constexpr Uid iid = uidOf(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

  protected:
    ~IPluginBase() = default;
};

// A stream of bytes the host owns, one position for reading and writing. A read may
// deliver fewer bytes than asked for.
class IBStream : public FUnknown {
  public:
    enum SeekMode : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

    virtual tresult KIV_VST3_CALL read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    virtual tresult KIV_VST3_CALL write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    virtual tresult KIV_VST3_CALL seek(int64 pos, int32 mode, int64* result) = 0;
    virtual tresult KIV_VST3_CALL tell(int64* pos) = 0;

    static constexpr Uid iid = uidOf(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

  protected:
    ~IBStream() = default;
};

}  // namespace vst3
