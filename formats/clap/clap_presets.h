// The plug-in's programs as presets that live inside the plug-in: the provider of the
// preset-discovery factory declares one location of that kind and names each program
// there with its number as the key that preset-load takes.
#pragma once

#include <string>

#include "clap/clap_preset_discovery.h"

class ClapModule;

class ClapPresetProvider {
  public:
    // Null where it cannot be made.
    static const clap_preset_discovery_provider* create(
        const ClapModule& module, const clap_preset_discovery_indexer* indexer,
        const clap_preset_discovery_provider_descriptor* descriptor);

  private:
    ClapPresetProvider(const ClapModule& module, const clap_preset_discovery_indexer* indexer,
                       const clap_preset_discovery_provider_descriptor* descriptor);
    bool init();
    bool metadata(uint32_t kind, const char* location,
                  const clap_preset_discovery_metadata_receiver* receiver);

    clap_preset_discovery_provider provider;
    const ClapModule& module;
    const clap_preset_discovery_indexer* indexer;
    bool initialised = false;
};

// The program a preset's key names ("0", "1", ...); false for any other key.
bool programOfPresetKey(const char* key, int programCount, int& program);
