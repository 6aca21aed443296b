// One plug-in's .clap file as a host sees it: the entry's init and deinit, the plug-in
// factory with the plug-in's descriptor, and the preset-discovery factory that indexes its
// programs. What the descriptor and the index say is asked of an effect made at the first
// init, so that it is what the plug-in's VST 2 build reports.
#pragma once

#include <string>
#include <vector>

#include "clap/clap_entry.h"
#include "clap/clap_preset_discovery.h"
#include "formats/clap/clap_value_texts.h"
#include "frame/plugin.h"

class ClapModule {
  public:
    explicit ClapModule(const Plugin& plugin);
    ClapModule(const ClapModule&) = delete;
    ClapModule& operator=(const ClapModule&) = delete;

    // Counted: the first init does the work, the last deinit undoes it. False where the
    // plug-in's effect cannot be made.
    bool init();
    void deinit();
    // The factory of the id, or null (unknown id, or not initialised).
    const void* factory(const char* id) const;

    const Plugin& plugin() const { return record; }
    const clap_plugin_descriptor& descriptor() const { return pluginDescriptor; }
    const std::string& pluginId() const { return id; }
    // The values of a new effect, and the names of its programs as made.
    const std::vector<float>& defaults() const { return defaultValues; }
    const std::vector<std::string>& programNames() const { return programs; }
    ClapValueTexts& valueTexts() const { return texts; }

  private:
    // Each table leads back to its module, as the host hands the table to every call.
    struct PluginFactory {
        clap_plugin_factory table;
        const ClapModule* module;
    };
    struct PresetFactory {
        clap_preset_discovery_factory table;
        const ClapModule* module;
    };

    bool describe();

    const Plugin& record;
    int initCount = 0;
    std::string id, name, vendor, version, presetProviderId, presetProviderName;
    const char* features[4] = {};
    clap_plugin_descriptor pluginDescriptor = {};
    clap_preset_discovery_provider_descriptor providerDescriptor = {};
    std::vector<float> defaultValues;
    std::vector<std::string> programs;
    PluginFactory pluginFactory;
    PresetFactory presetFactory;
    mutable ClapValueTexts texts;
};
