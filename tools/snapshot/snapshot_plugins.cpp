/*
 * Holds one table of plug-ins that serves both the lookup by library name and the printed list, so
 * a new entry appears in both.
 */
#include "tools/snapshot/snapshot_plugins.h"

#include "analyser/lumaphase_plugin.h"
#include "controller/balvetta_plugin.h"
#include "enhancer/spatiora_plugin.h"
#include "msstereo/dualmira_plugin.h"

namespace {

const Plugin* const snapshotPlugins[] = {
    &lumaphasePlugin,
    &balvettaPlugin,
    &spatioraPlugin,
    &dualmiraPlugin,
};

}  // namespace

const Plugin* findSnapshotPlugin(const std::string& library) {
    // The name must match exactly, including case.
    for (const Plugin* plugin : snapshotPlugins)
        if (library == plugin->library) return plugin;
    return nullptr;
}

std::string snapshotPluginNames() {
    std::string names;
    // The separator goes before each name but the first.
    for (const Plugin* plugin : snapshotPlugins)
        names += (names.empty() ? "" : ", ") + std::string(plugin->library);
    return names;
}
