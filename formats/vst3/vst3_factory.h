// The factory of a plug-in's VST 3 module: one class, the plug-in's component (which is
// also its controller), described in all three versions of class information, and the
// module's entry points for a plug-in record.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "frame/plugin.h"
#include "frame/plugin_entry.h"
#include "vst3/vst3_factory.h"

class Vst3Factory final : public vst3::IPluginFactory3 {
  public:
    explicit Vst3Factory(const Plugin& plugin) : plugin(plugin) {}

    // GetPluginFactory: one more reference for the host.
    vst3::IPluginFactory* handOut();

    vst3::tresult KIV_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 KIV_VST3_CALL addRef() override;
    // The last release lets the host's context go; the factory itself stays for the next
    // GetPluginFactory.
    vst3::uint32 KIV_VST3_CALL release() override;

    vst3::tresult KIV_VST3_CALL getFactoryInfo(vst3::PFactoryInfo* info) override;
    vst3::int32 KIV_VST3_CALL countClasses() override { return 1; }
    vst3::tresult KIV_VST3_CALL getClassInfo(vst3::int32 index, vst3::PClassInfo* info) override;
    vst3::tresult KIV_VST3_CALL createInstance(vst3::FIDString cid, vst3::FIDString iid,
                                               void** obj) override;
    vst3::tresult KIV_VST3_CALL getClassInfo2(vst3::int32 index, vst3::PClassInfo2* info) override;
    vst3::tresult KIV_VST3_CALL getClassInfoUnicode(vst3::int32 index,
                                                    vst3::PClassInfoW* info) override;
    vst3::tresult KIV_VST3_CALL setHostContext(vst3::FUnknown* context) override;

  private:
    // The name, vendor and version the plug-in's effect reports, and the class id they
    // give; asked of an effect made once for the purpose.
    struct Identity {
        std::string name, vendor, version;
        vst3::Uid classId;
    };
    const Identity& identity();

    const Plugin& plugin;
    std::atomic<vst3::uint32> references{0};
    std::once_flag identified;
    Identity known;
    std::mutex contextLock;
};

// The host context the factory was given last, while the host holds the factory (null
// without one); views find the host's run loop there when their frame has none.
vst3::FUnknown* vst3FactoryHostContext();

// The entry points of a module counted in and out (ModuleEntry and ModuleExit on Linux,
// InitDll and ExitDll on Windows): true from the first entry to the matching exit.
bool enterVst3Module();
bool leaveVst3Module();

// Defines the module's exports for a plug-in record. GetPluginFactory is __stdcall on
// 32-bit Windows, its label the plain C name (with the platform's prefix) so that the
// module-definition file exports it undecorated.
#ifdef _WIN32
#define KIV_VST3_MODULE_ENTRY                                                \
    extern "C" __attribute__((visibility("default"), used)) bool InitDll() { \
        return enterVst3Module();                                            \
    }                                                                        \
    extern "C" __attribute__((visibility("default"), used)) bool ExitDll() { \
        return leaveVst3Module();                                            \
    }
#else
#define KIV_VST3_MODULE_ENTRY                                                         \
    extern "C" __attribute__((visibility("default"), used)) bool ModuleEntry(void*) { \
        return enterVst3Module();                                                     \
    }                                                                                 \
    extern "C" __attribute__((visibility("default"), used)) bool ModuleExit() {       \
        return leaveVst3Module();                                                     \
    }
#endif

#define KIV_VST3_ENTRY(record)                                                                  \
    extern "C" __attribute__((visibility("default"), used)) vst3::IPluginFactory* KIV_VST3_CALL \
    kivGetPluginFactory() __asm__(KIV_C_NAME_PREFIX "GetPluginFactory");                        \
    vst3::IPluginFactory* KIV_VST3_CALL kivGetPluginFactory() {                                 \
        static Vst3Factory factory(record);                                                     \
        return factory.handOut();                                                               \
    }                                                                                           \
    KIV_VST3_MODULE_ENTRY
