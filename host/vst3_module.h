// A VST 3 module as a host loads it: a .vst3 bundle (the module of this platform inside
// it, Contents/x86_64-linux/<name>.so, Contents/x86_64-win/<name>.vst3 or
// Contents/x86-win/<name>.vst3) or a module file itself, its entry called, its factory
// taken; and the names of the interface's result codes.
#pragma once

#include <memory>
#include <string>

#include "vst3/vst3_factory.h"

class Vst3Module {
  public:
    // On failure answers null and sets error to one line naming the cause.
    static std::unique_ptr<Vst3Module> load(const std::string& path, std::string& error);
    // Releases the factory, calls the module's exit and unloads it.
    ~Vst3Module();
    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    vst3::IPluginFactory* factory() const { return pluginFactory; }
    // The newer factory versions, null where the factory has none; references of the module.
    vst3::IPluginFactory2* factory2() const { return pluginFactory2; }
    vst3::IPluginFactory3* factory3() const { return pluginFactory3; }
    // The module file that was loaded.
    const std::string& file() const { return moduleFile; }

  private:
    Vst3Module() = default;

    void* library = nullptr;
    std::string moduleFile;
    bool entered = false;
    vst3::IPluginFactory* pluginFactory = nullptr;
    vst3::IPluginFactory2* pluginFactory2 = nullptr;
    vst3::IPluginFactory3* pluginFactory3 = nullptr;
};

// The module file inside a bundle folder for this platform and width (Linux: the
// x86_64-linux .so; Windows: the x86_64-win or x86-win .vst3), whether or not it exists.
std::string vst3ModuleInBundle(const std::string& bundle);

// "kResultOk", "kNotInitialized", ... or the number.
std::string vst3ResultText(vst3::tresult result);
