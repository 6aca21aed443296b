// The bundle's binary called as an LV2 host calls it: controls at the VST 2 library's
// values after loading, handed over by run() before each block.
#include <dlfcn.h>
#include <lv2/core/lv2.h>

#include <vector>

#include "benchmarks/interface_block.h"

namespace {

// Owns the loaded binary, the instance made from it and the control values its ports are connected
// to. makeLv2Block sets these up in order, and the destructor undoes them in reverse.
class Lv2Block : public InterfaceBlock {
  public:
    ~Lv2Block() override {
        // The instance is null when creation failed, and then only the library is closed. Closing
        // comes last because deactivate and cleanup are code inside that library.
        if (instance) {
            plugin->deactivate(instance);
            plugin->cleanup(instance);
        }
        if (handle) dlclose(handle);
    }
    void run() override { plugin->run(instance, frames); }

    void* handle = nullptr;
    const LV2_Descriptor* plugin = nullptr;
    LV2_Handle instance = nullptr;
    // The plug-in holds the addresses of these elements, so the vector must not be resized once
    // the ports are connected.
    std::vector<float> controls;
    uint32_t frames = 0;
};

}  // namespace

std::unique_ptr<InterfaceBlock> makeLv2Block(const std::string& library, BenchmarkBuffers& buffers,
                                             std::string& error) {
    const std::string binary =
        std::string(KIV_DIST_DIR) + "/lv2/" + library + ".lv2/" + library + ".so";
    auto block = std::make_unique<Lv2Block>();
    block->handle = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A failed step leaves null for the next one, so the single test of the instance below covers
    // a missing binary, entry point or descriptor.
    auto entry = block->handle ? reinterpret_cast<const LV2_Descriptor* (*)(uint32_t)>(
                                     dlsym(block->handle, "lv2_descriptor"))
                               : nullptr;
    block->plugin = entry ? entry(0) : nullptr;
    const LV2_Descriptor* plugin = block->plugin;
    block->instance = plugin ? plugin->instantiate(plugin, 44100.0, "", nullptr) : nullptr;
    if (!block->instance) {
        error = "cannot instantiate " + binary;
        return nullptr;
    }
    // Needed only to read the parameter count and values, and released when this function returns.
    std::unique_ptr<PluginHost> vst2 = loadStartedPlugin(library);
    block->controls.resize(static_cast<size_t>(vst2->effect()->numParams));
    for (size_t i = 0; i < block->controls.size(); ++i)
        block->controls[i] = vst2->getParameter(static_cast<VstInt32>(i));
    plugin->connect_port(block->instance, 0, buffers.inLeft.data());
    plugin->connect_port(block->instance, 1, buffers.inRight.data());
    plugin->connect_port(block->instance, 2, buffers.outLeft.data());
    plugin->connect_port(block->instance, 3, buffers.outRight.data());
    // Ports 0 to 3 carry audio, so parameter i goes to port 4 + i: parameter 5 is port 9.
    for (size_t i = 0; i < block->controls.size(); ++i)
        plugin->connect_port(block->instance, static_cast<uint32_t>(4 + i), &block->controls[i]);
    // Activation must come before the first run, and the destructor's deactivate pairs with it.
    plugin->activate(block->instance);
    block->frames = static_cast<uint32_t>(buffers.frames);
    return block;
}
