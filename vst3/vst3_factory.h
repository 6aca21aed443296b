// A module's factory: what the host learns of the module and its classes before it makes
// any object, in three versions (hosts take the newest one a factory answers), and the
// module's entry points.
#pragma once

#include "vst3/vst3_base.h"

namespace vst3 {

struct PFactoryInfo {
    enum FactoryFlags : int32 {
        kNoFlags = 0,
        kClassesDiscardable = 1 << 0,
        kLicenseCheck = 1 << 1,
        kComponentNonDiscardable = 1 << 3,
        kUnicode = 1 << 4,
    };
    char8 vendor[64];
    char8 url[256];
    char8 email[128];
    int32 flags;
};

// Cardinality of a class: how many instances it allows.
constexpr int32 kManyInstances = 0x7FFFFFFF;

struct PClassInfo {
    TUID cid;
    int32 cardinality;
    char8 category[32];
    char8 name[64];
};

// Class flags of PClassInfo2 and PClassInfoW.
enum ComponentFlags : uint32 {
    kDistributable = 1 << 0,
    kSimpleModeSupported = 1 << 1,
};

struct PClassInfo2 {
    TUID cid;
    int32 cardinality;
    char8 category[32];
    char8 name[64];
    uint32 classFlags;
    char8 subCategories[128];  // tokens separated by '|'
    char8 vendor[64];
    char8 version[64];
    char8 sdkVersion[64];
};

struct PClassInfoW {
    TUID cid;
    int32 cardinality;
    char8 category[32];
    char16 name[64];
    uint32 classFlags;
    char8 subCategories[128];
    char16 vendor[64];
    char16 version[64];
    char16 sdkVersion[64];
};

// The category of a processor class (a component).
constexpr const char* kAudioModuleClass = "Audio Module Class";
// The category of a controller class of its own.
constexpr const char* kComponentControllerClass = "Component Controller Class";
// The interface version our declarations follow, as a class's sdkVersion field names it.
constexpr const char* kSdkVersionText = "VST 3.7.14";

class IPluginFactory : public FUnknown {
  public:
    virtual tresult KIV_VST3_CALL getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 KIV_VST3_CALL countClasses() = 0;
    virtual tresult KIV_VST3_CALL getClassInfo(int32 index, PClassInfo* info) = 0;
    // cid and iid point to 16 bytes each, whatever the declared type.
    virtual tresult KIV_VST3_CALL createInstance(FIDString cid, FIDString iid, void** obj) = 0;

    static constexpr Uid iid = uidOf(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

  protected:
    ~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory {
  public:
    virtual tresult KIV_VST3_CALL getClassInfo2(int32 index, PClassInfo2* info) = 0;

    static constexpr Uid iid = uidOf(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

  protected:
    ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2 {
  public:
    virtual tresult KIV_VST3_CALL getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    virtual tresult KIV_VST3_CALL setHostContext(FUnknown* context) = 0;

    static constexpr Uid iid = uidOf(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

  protected:
    ~IPluginFactory3() = default;
};

// The module's exports (C names, undecorated): GetPluginFactory everywhere (__stdcall on
// 32-bit Windows); ModuleEntry (with the library's handle) and ModuleExit on Linux;
// InitDll and ExitDll on Windows.
using GetFactoryProc = IPluginFactory*(KIV_VST3_CALL*)();
using ModuleEntryProc = bool (*)(void* libraryHandle);
using ModuleExitProc = bool (*)();
using InitDllProc = bool (*)();
using ExitDllProc = bool (*)();

static_assert(sizeof(PFactoryInfo) == 452 && offsetof(PFactoryInfo, flags) == 448, "PFactoryInfo");
static_assert(sizeof(PClassInfo) == 116 && offsetof(PClassInfo, name) == 52, "PClassInfo");
static_assert(sizeof(PClassInfo2) == 440 && offsetof(PClassInfo2, classFlags) == 116 &&
                  offsetof(PClassInfo2, subCategories) == 120 &&
                  offsetof(PClassInfo2, vendor) == 248 && offsetof(PClassInfo2, version) == 312 &&
                  offsetof(PClassInfo2, sdkVersion) == 376,
              "PClassInfo2");
static_assert(sizeof(PClassInfoW) == 696 && offsetof(PClassInfoW, name) == 52 &&
                  offsetof(PClassInfoW, classFlags) == 180 &&
                  offsetof(PClassInfoW, subCategories) == 184 &&
                  offsetof(PClassInfoW, vendor) == 312 && offsetof(PClassInfoW, version) == 440 &&
                  offsetof(PClassInfoW, sdkVersion) == 568,
              "PClassInfoW");

}  // namespace vst3
