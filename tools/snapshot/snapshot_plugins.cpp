#include "tools/snapshot/snapshot_plugins.h"

#include "analyser/lumaphase_bitmaps.h"
#include "analyser/lumaphase_instance.h"
#include "controller/balvetta_bitmaps.h"
#include "controller/balvetta_effect_with_editor.h"
#include "enhancer/spatiora_bitmaps.h"
#include "enhancer/spatiora_instance.h"
#include "msstereo/dualmira_bitmaps.h"
#include "msstereo/dualmira_instance.h"

namespace {

template <class Effect>
AudioEffect* create(audioMasterCallback audioMaster) {
    return new Effect(audioMaster);
}

const SnapshotPlugin snapshotPlugins[] = {
    {"Kiv_Lumaphase", &lumaphaseBitmaps, makeLumaphaseEffect},
    {"Kiv_Balvetta", &balvettaBitmaps, create<BalvettaEffectWithEditor>},
    {"Kiv_Spatiora", &spatioraBitmaps, makeSpatioraEffect},
    {"Kiv_Dualmira", &dualmiraBitmaps, makeDualmiraEffect},
};

}  // namespace

const SnapshotPlugin* findSnapshotPlugin(const std::string& library) {
    for (const SnapshotPlugin& plugin : snapshotPlugins)
        if (library == plugin.library) return &plugin;
    return nullptr;
}

std::string snapshotPluginNames() {
    std::string names;
    for (const SnapshotPlugin& plugin : snapshotPlugins)
        names += (names.empty() ? "" : ", ") + std::string(plugin.library);
    return names;
}
