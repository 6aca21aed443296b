/*
 * Collects the presets that a .clap file's discovery factory describes for one plug-in id. An
 * Index on the stack is the shared state: the indexer and receiver tables both carry a pointer to
 * it, and their callbacks write into it. Each provider is created, initialised so that it declares
 * its locations, asked for metadata if one of these lies inside the plug-in, and destroyed before
 * the next. During the metadata call a preset starts at begin_preset, gains its match at
 * add_plugin_id, and is stored when the next one begins or the call ends.
 */
#include "host/clap_preset_index.h"

#include <cstring>

#include "clap/clap_preset_discovery.h"

namespace {

struct Index {
    std::string pluginId;
    // Only whether this is empty decides anything: it tells if the current provider declared a
    // location inside the plug-in.
    std::vector<uint32_t> pluginLocations;  // their flags
    std::vector<ClapPreset> presets;
    // The preset being described: kept once it names the plug-in.
    ClapPreset current;
    bool describing = false, forPlugin = false;

    // Stores the open preset if it named our plug-in, then clears both marks, so a second call
    // adds nothing. A preset that names no plug-in at all is dropped.
    void finishPreset() {
        if (describing && forPlugin) presets.push_back(current);
        describing = forPlugin = false;
    }
};

Index& indexOf(const void* data) {
    return *static_cast<Index*>(const_cast<void*>(data));
}

}  // namespace

std::vector<ClapPreset> indexClapPresets(const clap_plugin_entry& entry,
                                         const std::string& pluginId) {
    auto* factory = static_cast<const clap_preset_discovery_factory*>(
        entry.get_factory(CLAP_PRESET_DISCOVERY_FACTORY_ID));
    // Files that know the factory only under its compatibility id are asked a second time with
    // that one.
    if (!factory)
        factory = static_cast<const clap_preset_discovery_factory*>(
            entry.get_factory(CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT));
    if (!factory || !factory->count || !factory->get_descriptor || !factory->create) return {};

    Index index;
    index.pluginId = pluginId;
    clap_preset_discovery_indexer indexer = {};
    indexer.clap_version = kClapVersion;
    indexer.name = "kivhost";
    indexer.vendor = "Kiv";
    indexer.url = "";
    indexer.version = "1.0";
    // The callbacks are plain function pointers and capture nothing, so this pointer is their only
    // way to the index.
    indexer.indexer_data = &index;
    indexer.declare_filetype = [](const clap_preset_discovery_indexer*,
                                  const clap_preset_discovery_filetype*) { return true; };
    indexer.declare_location = [](const clap_preset_discovery_indexer* self,
                                  const clap_preset_discovery_location* location) {
        if (!location) return false;
        // Other locations are accepted too, so the provider can carry on, but they are not
        // recorded and their presets are never requested.
        if (location->kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && !location->location)
            indexOf(self->indexer_data).pluginLocations.push_back(location->flags);
        return true;
    };
    indexer.declare_soundpack = [](const clap_preset_discovery_indexer*,
                                   const clap_preset_discovery_soundpack*) { return true; };
    indexer.get_extension = [](const clap_preset_discovery_indexer*, const char*) -> const void* {
        return nullptr;
    };

    clap_preset_discovery_metadata_receiver receiver = {};
    receiver.receiver_data = &index;
    receiver.on_error = [](const clap_preset_discovery_metadata_receiver*, int32_t, const char*) {};
    receiver.begin_preset = [](const clap_preset_discovery_metadata_receiver* self,
                               const char* name, const char* key) {
        Index& found = indexOf(self->receiver_data);
        // Nothing announces the end of a preset, so the start of the next one closes it. This
        // comes before the null check, so a refused preset cannot take the previous one with it.
        found.finishPreset();
        if (!name || !key) return false;
        found.current = {name, key};
        found.describing = true;
        return true;
    };
    receiver.add_plugin_id = [](const clap_preset_discovery_metadata_receiver* self,
                                const clap_universal_plugin_id* id) {
        Index& found = indexOf(self->receiver_data);
        // The abi must match as well as the id: the same id text given under another plug-in
        // format does not count.
        if (id && id->abi && id->id && std::strcmp(id->abi, "clap") == 0 &&
            found.pluginId == id->id)
            found.forPlugin = true;
    };
    receiver.set_soundpack_id = [](const clap_preset_discovery_metadata_receiver*, const char*) {};
    receiver.set_flags = [](const clap_preset_discovery_metadata_receiver*, uint32_t) {};
    receiver.add_creator = [](const clap_preset_discovery_metadata_receiver*, const char*) {};
    receiver.set_description = [](const clap_preset_discovery_metadata_receiver*, const char*) {};
    receiver.set_timestamps = [](const clap_preset_discovery_metadata_receiver*, uint64_t,
                                 uint64_t) {};
    receiver.add_feature = [](const clap_preset_discovery_metadata_receiver*, const char*) {};
    receiver.add_extra_info = [](const clap_preset_discovery_metadata_receiver*, const char*,
                                 const char*) {};

    const uint32_t providers = factory->count(factory);
    for (uint32_t p = 0; p < providers; ++p) {
        const clap_preset_discovery_provider_descriptor* descriptor =
            factory->get_descriptor(factory, p);
        if (!descriptor || !descriptor->id) continue;
        const clap_preset_discovery_provider* provider =
            factory->create(factory, &indexer, descriptor->id);
        if (!provider) continue;
        // The index outlives each provider. Without this, a provider with no location inside the
        // plug-in would be asked because an earlier one had declared one.
        index.pluginLocations.clear();
        // Every location inside the plug-in is the same one: its presets are asked once.
        if (provider->init && provider->init(provider) && provider->get_metadata &&
            !index.pluginLocations.empty()) {
            provider->get_metadata(provider, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr,
                                   &receiver);
            // No begin_preset follows the last preset, so it is stored here.
            index.finishPreset();
        }
        // Reached after a failed init too, so every created provider is released while the indexer
        // it was given still exists.
        if (provider->destroy) provider->destroy(provider);
    }
    return index.presets;
}
