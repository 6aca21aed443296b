/*
 * Answers a CLAP host out of two C tables, whose functions find their way back to the module from
 * the table's own address. The first init runs describe, which makes a short-lived effect, copies
 * its strings, values and program names into members and points both descriptors at those copies.
 * Until then factory returns null, and the create functions refuse as well while the count is
 * zero. What they create refers to the module, so the module has to outlive it.
 */
#include "formats/clap/clap_module.h"

#include <cstring>
#include <memory>
#include <new>

#include "formats/adapter/plugin_identity.h"
#include "formats/clap/clap_effect.h"
#include "formats/clap/clap_presets.h"

namespace {

// The rate and block size the descriptor's effect is made at: nothing it answers depends
// on them.
constexpr double kDescriptionRate = 44100.0;
constexpr int kDescriptionBlock = 512;

const char* const kIdPrefix = "kiv-quartelo.";

// The host passes back only the table's address. As the table is the first member of Factory, that
// is also the address of the Factory, so the cast reaches the module pointer behind it. A member
// placed before the table would break this.
template <class Factory, class Table>
const ClapModule& moduleOf(const Table* table) {
    return *reinterpret_cast<const Factory*>(table)->module;
}

}  // namespace

// Only wires up the tables; no effect is made before init. Lambdas without captures turn into the
// plain function pointers CLAP wants, which is why each finds its module through moduleOf. The
// stored this stays right because the class cannot be copied.
ClapModule::ClapModule(const Plugin& plugin) : record(plugin), texts(plugin) {
    pluginFactory.module = this;
    pluginFactory.table.get_plugin_count = [](const clap_plugin_factory*) -> uint32_t { return 1; };
    pluginFactory.table.get_plugin_descriptor =
        [](const clap_plugin_factory* factory, uint32_t index) -> const clap_plugin_descriptor* {
        // One plug-in is counted, so 0 is the only index with an answer.
        if (!factory || index != 0) return nullptr;
        return &moduleOf<PluginFactory>(factory).pluginDescriptor;
    };
    pluginFactory.table.create_plugin = [](const clap_plugin_factory* factory,
                                           const clap_host* host,
                                           const char* pluginId) -> const clap_plugin* {
        if (!factory) return nullptr;
        const ClapModule& module = moduleOf<PluginFactory>(factory);
        // The id is compared by its characters, so the host may pass its own copy of the string.
        if (module.initCount == 0 || !pluginId || module.id != pluginId) return nullptr;
        return ClapEffect::create(module, host);
    };

    presetFactory.module = this;
    presetFactory.table.count = [](const clap_preset_discovery_factory*) -> uint32_t { return 1; };
    presetFactory.table.get_descriptor =
        [](const clap_preset_discovery_factory* factory,
           uint32_t index) -> const clap_preset_discovery_provider_descriptor* {
        if (!factory || index != 0) return nullptr;
        return &moduleOf<PresetFactory>(factory).providerDescriptor;
    };
    presetFactory.table.create =
        [](const clap_preset_discovery_factory* factory,
           const clap_preset_discovery_indexer* indexer,
           const char* providerId) -> const clap_preset_discovery_provider* {
        if (!factory) return nullptr;
        const ClapModule& module = moduleOf<PresetFactory>(factory);
        if (module.initCount == 0 || !providerId || module.presetProviderId != providerId)
            return nullptr;
        return ClapPresetProvider::create(module, indexer, &module.providerDescriptor);
    };
}

// A failed describe leaves the count at zero, so a later init tries again from the start.
bool ClapModule::init() {
    if (initCount > 0) {
        ++initCount;
        return true;
    }
    if (!describe()) return false;
    initCount = 1;
    return true;
}

void ClapModule::deinit() {
    // With a count of 2 this leaves 1 and stops; from 1 it reaches 0 and goes on to the release.
    // At zero already, nothing is counted down, which keeps the count from going negative.
    if (initCount == 0 || --initCount > 0) return;
    texts.release();
}

const void* ClapModule::factory(const char* factoryId) const {
    if (initCount == 0 || !factoryId) return nullptr;
    if (std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_ID) == 0) return &pluginFactory.table;
    if (std::strcmp(factoryId, CLAP_PRESET_DISCOVERY_FACTORY_ID) == 0 ||
        std::strcmp(factoryId, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT) == 0)
        return &presetFactory.table;
    return nullptr;
}

bool ClapModule::describe() {
    // The effect ends when this method returns, so everything wanted from it has to be copied into
    // members below.
    std::unique_ptr<EffectInstance> effect(
        new (std::nothrow) EffectInstance(record, kDescriptionRate, kDescriptionBlock));
    if (!effect || !effect->made()) return false;
    char text[256];
    id = kIdPrefix + pluginShortName(record);
    effect->effectName(text);
    name = text;
    effect->vendor(text);
    vendor = text;
    version = std::to_string(effect->vendorVersion());
    // describe runs again when an init follows the last deinit; without clearing, the lists would
    // hold each entry twice.
    defaultValues.clear();
    for (int i = 0; i < effect->parameterCount(); ++i)
        defaultValues.push_back(effect->parameter(i));
    programs.clear();
    for (int p = 0; p < effect->programCount(); ++p) {
        effect->programName(p, text);
        programs.push_back(text);
    }

    // CLAP reads the features up to a null pointer, so the array of four holds three names and the
    // end mark.
    features[0] = CLAP_PLUGIN_FEATURE_AUDIO_EFFECT;
    features[1] = record.description->kind == PluginKind::analyser ? CLAP_PLUGIN_FEATURE_ANALYZER
                                                                   : CLAP_PLUGIN_FEATURE_UTILITY;
    features[2] = CLAP_PLUGIN_FEATURE_STEREO;
    features[3] = nullptr;
    pluginDescriptor.clap_version = kClapVersion;
    // The descriptor borrows the strings' characters, so the strings must be complete before this
    // and stay unchanged while a host may read them.
    pluginDescriptor.id = id.c_str();
    pluginDescriptor.name = name.c_str();
    pluginDescriptor.vendor = vendor.c_str();
    pluginDescriptor.url = packHomePage;
    pluginDescriptor.manual_url = "";
    pluginDescriptor.support_url = "";
    pluginDescriptor.version = version.c_str();
    pluginDescriptor.description = record.description->product;
    pluginDescriptor.features = features;

    // Built from the finished id and name: an id ending in "x" gives a provider id ending in
    // "x.programs".
    presetProviderId = id + ".programs";
    presetProviderName = name + " programs";
    providerDescriptor.clap_version = kClapVersion;
    providerDescriptor.id = presetProviderId.c_str();
    providerDescriptor.name = presetProviderName.c_str();
    providerDescriptor.vendor = vendor.c_str();
    return true;
}
