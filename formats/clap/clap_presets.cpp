/*
 * Offers a module's programs to a preset indexer and reads back the keys it gave them. The host
 * creates a provider, calls its init, which declares one location, and then asks for that
 * location's metadata, which reports the programs in order. Each C callback gets from
 * provider_data to the object, and destroy deletes it. The keys are plain decimal program numbers,
 * and programOfPresetKey accepts exactly that form.
 */
#include "formats/clap/clap_presets.h"

#include <cstdlib>
#include <new>

#include "formats/clap/clap_module.h"

namespace {

const char* const kLocationName = "Factory programs";

// Passes a null provider on as null, which the callbacks test for.
ClapPresetProvider* providerOf(const clap_preset_discovery_provider* provider) {
    return provider ? static_cast<ClapPresetProvider*>(provider->provider_data) : nullptr;
}

}  // namespace

// With 16 programs, "12" is read as 1, then 12, and accepted, while "16" fails at its second
// digit. The output is written only on success.
bool programOfPresetKey(const char* key, int programCount, int& program) {
    // An empty key fails here, as its end mark is below '0'. "0" passes but "01" does not, so each
    // program has a single key.
    if (!key || *key < '0' || *key > '9' || (key[0] == '0' && key[1] != 0)) return false;
    long number = 0;
    for (const char* c = key; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        number = number * 10 + (*c - '0');
        // Checked after every digit, so that a long row of digits is refused before the number can
        // grow out of range.
        if (number >= programCount) return false;
    }
    program = static_cast<int>(number);
    return true;
}

// Hands out the struct inside the new object; the object then belongs to the caller, who frees it
// through the struct's destroy.
const clap_preset_discovery_provider* ClapPresetProvider::create(
    const ClapModule& module, const clap_preset_discovery_indexer* indexer,
    const clap_preset_discovery_provider_descriptor* descriptor) {
    if (!indexer) return nullptr;
    auto* made = new (std::nothrow) ClapPresetProvider(module, indexer, descriptor);
    return made ? &made->provider : nullptr;
}

ClapPresetProvider::ClapPresetProvider(const ClapModule& owner,
                                       const clap_preset_discovery_indexer* host,
                                       const clap_preset_discovery_provider_descriptor* descriptor)
    : module(owner), indexer(host) {
    provider.desc = descriptor;
    provider.provider_data = this;
    provider.init = [](const clap_preset_discovery_provider* self) {
        ClapPresetProvider* made = providerOf(self);
        return made && made->init();
    };
    // The struct being passed lies inside the object deleted here, so the host must not touch it
    // afterwards.
    provider.destroy = [](const clap_preset_discovery_provider* self) { delete providerOf(self); };
    provider.get_metadata = [](const clap_preset_discovery_provider* self, uint32_t kind,
                               const char* location,
                               const clap_preset_discovery_metadata_receiver* receiver) {
        ClapPresetProvider* made = providerOf(self);
        return made && made->metadata(kind, location, receiver);
    };
    provider.get_extension = [](const clap_preset_discovery_provider*, const char*) -> const void* {
        return nullptr;
    };
}

bool ClapPresetProvider::init() {
    // A second init fails, so the location is never declared twice. After a refused declaration
    // the flag is still unset, and init may be tried again.
    if (initialised || !indexer->declare_location) return false;
    clap_preset_discovery_location location = {};
    location.flags = CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT;
    location.name = kLocationName;
    location.kind = CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN;
    // Programs inside the plug-in have no path, so the location is null; metadata in turn refuses
    // any other.
    location.location = nullptr;
    if (!indexer->declare_location(indexer, &location)) return false;
    initialised = true;
    return true;
}

bool ClapPresetProvider::metadata(uint32_t kind, const char* location,
                                  const clap_preset_discovery_metadata_receiver* receiver) {
    if (!initialised || kind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN || location || !receiver ||
        !receiver->begin_preset)
        return false;
    const clap_universal_plugin_id plugin = {"clap", module.pluginId().c_str()};
    const auto& names = module.programNames();
    for (std::size_t program = 0; program < names.size(); ++program) {
        // std::to_string writes no leading zeros, which is the form programOfPresetKey demands.
        const std::string key = std::to_string(program);
        // False from the receiver means it wants no more presets: the loop ends, but the call
        // still counts as successful.
        if (!receiver->begin_preset(receiver, names[program].c_str(), key.c_str())) break;
        if (receiver->add_plugin_id) receiver->add_plugin_id(receiver, &plugin);
        if (receiver->set_flags)
            receiver->set_flags(receiver, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
    }
    return true;
}
