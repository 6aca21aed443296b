/*
 * Gives tests the host's side of LV2: it opens a built library, fetches its first plug-in and UI
 * descriptors, maps URIs to numbers and connects ports. Failures to load are reported as test
 * failures and leave the descriptors null.
 */
#include "tests/lv2/lv2_binary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

std::string bundlePath(const std::string& library) {
    return std::string(KIV_DIST_DIR) + "/lv2/" + library + ".lv2";
}

Lv2Binary::Lv2Binary(const std::string& library) {
    const std::string path = bundlePath(library) + "/" + library + ".so";
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        ADD_FAILURE() << dlerror();
        return;
    }
    using PluginEntry = const LV2_Descriptor* (*)(uint32_t);
    using UiEntry = const LV2UI_Descriptor* (*)(uint32_t);
    if (auto entry = reinterpret_cast<PluginEntry>(dlsym(handle, "lv2_descriptor")))
        plugin = entry(0);
    if (auto entry = reinterpret_cast<UiEntry>(dlsym(handle, "lv2ui_descriptor"))) ui = entry(0);
    if (!plugin || !ui) ADD_FAILURE() << path << " offers no plug-in or no UI";
}

Lv2Binary::~Lv2Binary() {
    if (handle) dlclose(handle);
}

TestUridMap::TestUridMap() {
    // The C callback gets this pointer back as its handle, so the object must stay where it was
    // constructed.
    map.handle = this;
    map.map = [](LV2_URID_Map_Handle handle, const char* uri) {
        return static_cast<TestUridMap*>(handle)->id(uri);
    };
    feature = {LV2_URID__map, &map};
}

LV2_URID TestUridMap::id(const std::string& uri) {
    auto found = ids.find(uri);
    if (found != ids.end()) return found->second;
    // Numbers start at 1 because LV2 reserves 0 for a failed mapping.
    const LV2_URID next = static_cast<LV2_URID>(ids.size() + 1);
    ids.emplace(uri, next);
    return next;
}

void Lv2Ports::connect(const LV2_Descriptor* plugin, LV2_Handle instance) {
    for (uint32_t port = 0; port < 4; ++port)
        plugin->connect_port(instance, port, audio[port].data());
    // Control ports follow the four audio ports, so parameter 2 is port 6. The plug-in keeps these
    // addresses, so the vectors must not be resized afterwards.
    for (size_t i = 0; i < controls.size(); ++i)
        plugin->connect_port(instance, static_cast<uint32_t>(4 + i), &controls[i]);
}
