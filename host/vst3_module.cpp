/*
 * Turns a path into a running module and takes it down again. Loading first settles which file to
 * open: a folder is mapped to the file inside it that fits this platform, and another path is
 * opened as it stands. From there the half-built object holds what has been acquired so far, so an
 * early return runs its destructor, which undoes just the steps that were reached. The order is
 * library, entry function, factory, newer factory interfaces, and the destructor walks it
 * backwards.
 */
#include "host/vst3_module.h"

#include <sys/stat.h>

#include <cstdio>

#include "host/shared_library.h"

using namespace vst3;

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

bool isFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// At least one character stays, so "/" remains "/". Without the trimming, "/p/Gain.vst3/" would
// leave bundleName an empty name after the last slash.
std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

// The bundle's name: its folder's name without ".vst3".
std::string bundleName(const std::string& bundle) {
    const std::string path = withoutTrailingSeparators(bundle);
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The strict size test lets a folder called just ".vst3" keep its name. "Gain.vst3" has 9
    // characters and is cut to 4, "Gain". The comparison is case-sensitive.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0)
        name.resize(name.size() - 5);
    return name;
}

// Only builds text and looks at no file: "/p/Gain.vst3/" with "x86_64-linux" and ".so" gives
// "/p/Gain.vst3/Contents/x86_64-linux/Gain.so".
std::string moduleIn(const std::string& bundle, const char* architecture, const char* suffix) {
    return withoutTrailingSeparators(bundle) + kSeparator + "Contents" + kSeparator + architecture +
           kSeparator + bundleName(bundle) + suffix;
}

#ifdef _WIN32
// The pointer size gives the width of this process, and a process can load only modules of its own
// width.
const char* const kArchitecture = sizeof(void*) == 8 ? "x86_64-win" : "x86-win";
const char* const kOtherArchitecture = sizeof(void*) == 8 ? "x86-win" : "x86_64-win";
const char* const kSuffix = ".vst3";
#else
const char* const kArchitecture = "x86_64-linux";
const char* const kSuffix = ".so";
#endif

}  // namespace

std::string vst3ModuleInBundle(const std::string& bundle) {
    return moduleIn(bundle, kArchitecture, kSuffix);
}

std::unique_ptr<Vst3Module> Vst3Module::load(const std::string& path, std::string& error) {
    if (!exists(path)) {
        error = path + ": no such VST 3 bundle or module";
        return nullptr;
    }
    std::string file = path;
    if (isFolder(path)) {
        file = vst3ModuleInBundle(path);
        if (!exists(file)) {
#ifdef _WIN32
            // Nothing is loaded from this path; finding it only makes the error more exact.
            const std::string other = moduleIn(path, kOtherArchitecture, kSuffix);
            if (exists(other)) {
                error = path + ": the bundle has no " + (sizeof(void*) == 8 ? "64" : "32") +
                        "-bit module, only " + other + ", which the " +
                        (sizeof(void*) == 8 ? "32" : "64") + "-bit kivhost.exe loads";
                return nullptr;
            }
#endif
            error = path + ": the bundle has no module for this platform (" + file + ")";
            return nullptr;
        }
    }
    std::unique_ptr<Vst3Module> module(new Vst3Module);
    module->moduleFile = file;
    std::string why;
    module->library = openSharedLibrary(file, why);
    if (!module->library) {
        error = "cannot load " + file + ": " + why;
        return nullptr;
    }
    // Looked up before the entry function runs, so a library without a factory is turned away
    // before any module entry is called.
    auto getFactory =
        reinterpret_cast<GetFactoryProc>(findLibrarySymbol(module->library, "GetPluginFactory"));
    if (!getFactory) {
        error = file + ": not a VST 3 module (it exports no GetPluginFactory)";
        return nullptr;
    }
#ifdef _WIN32
    // The entry is optional and skipped when not exported. If it answers false, entered is still
    // false, so the destructor unloads the library without calling the exit.
    if (auto initDll = reinterpret_cast<InitDllProc>(findLibrarySymbol(module->library, "InitDll")))
        if (!initDll()) {
            error = file + ": its InitDll failed";
            return nullptr;
        }
#else
    if (auto moduleEntry =
            reinterpret_cast<ModuleEntryProc>(findLibrarySymbol(module->library, "ModuleEntry")))
        if (!moduleEntry(module->library)) {
            error = file + ": its ModuleEntry failed";
            return nullptr;
        }
#endif
    module->entered = true;
    module->pluginFactory = getFactory();
    if (!module->pluginFactory) {
        error = file + ": GetPluginFactory gave no factory";
        return nullptr;
    }
    // Each successful query hands over a reference of its own, so the destructor releases up to
    // three pointers even when they lead to one object.
    void* found = nullptr;
    if (module->pluginFactory->queryInterface(IPluginFactory2::iid.bytes, &found) == kResultOk)
        module->pluginFactory2 = static_cast<IPluginFactory2*>(found);
    found = nullptr;
    if (module->pluginFactory->queryInterface(IPluginFactory3::iid.bytes, &found) == kResultOk)
        module->pluginFactory3 = static_cast<IPluginFactory3*>(found);
    return module;
}

Vst3Module::~Vst3Module() {
    if (pluginFactory3) pluginFactory3->release();
    if (pluginFactory2) pluginFactory2->release();
    if (pluginFactory) pluginFactory->release();
    if (entered) {
#ifdef _WIN32
        if (auto exitDll = reinterpret_cast<ExitDllProc>(findLibrarySymbol(library, "ExitDll")))
            exitDll();
#else
        if (auto moduleExit =
                reinterpret_cast<ModuleExitProc>(findLibrarySymbol(library, "ModuleExit")))
            moduleExit();
#endif
    }
    // Unloading comes last because the releases and the exit function above run code that lives in
    // the library.
    if (library) closeSharedLibrary(library);
}

std::string vst3ResultText(tresult result) {
    const struct {
        tresult code;
        const char* name;
    } names[] = {
        {kResultOk, "kResultOk"},
        {kResultFalse, "kResultFalse"},
        {kNoInterface, "kNoInterface"},
        {kInvalidArgument, "kInvalidArgument"},
        {kNotImplemented, "kNotImplemented"},
        {kInternalError, "kInternalError"},
        {kNotInitialized, "kNotInitialized"},
        {kOutOfMemory, "kOutOfMemory"},
    };
    for (const auto& known : names)
        if (known.code == result) return known.name;
    // 24 characters hold the longest 64-bit number, 20 characters with its sign, and the closing
    // zero.
    char text[24];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(result));
    return text;
}
