// The LV2 descriptors of one plug-in, its plug-in and its X11 UI, which every LV2 call
// of the plug-in comes through; and the entry points of an LV2 binary that offers them.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <string>

#include "frame/plugin.h"

class Lv2Descriptors {
  public:
    explicit Lv2Descriptors(const Plugin& plugin);
    Lv2Descriptors(const Lv2Descriptors&) = delete;
    Lv2Descriptors& operator=(const Lv2Descriptors&) = delete;

    const LV2_Descriptor* plugin(uint32_t index) const {
        return index == 0 ? &effect.lv2 : nullptr;
    }
    const LV2UI_Descriptor* ui(uint32_t index) const { return index == 0 ? &editor.lv2 : nullptr; }

  private:
    // Each descriptor leads back to its plug-in, as LV2 hands the descriptor to instantiate.
    struct EffectEntry {
        LV2_Descriptor lv2;
        const Plugin* plugin;
    };
    struct EditorEntry {
        LV2UI_Descriptor lv2;
        const Plugin* plugin;
    };

    std::string pluginUri, uiUri;
    EffectEntry effect;
    EditorEntry editor;
};

// Defines lv2_descriptor and lv2ui_descriptor, the binary's only exports, for a record.
#define KIV_LV2_ENTRY(record)                                                                   \
    namespace {                                                                                 \
    const Lv2Descriptors kivLv2Descriptors(record);                                             \
    }                                                                                           \
    extern "C" __attribute__((visibility("default"))) const LV2_Descriptor* lv2_descriptor(     \
        uint32_t index) {                                                                       \
        return kivLv2Descriptors.plugin(index);                                                 \
    }                                                                                           \
    extern "C" __attribute__((visibility("default"))) const LV2UI_Descriptor* lv2ui_descriptor( \
        uint32_t index) {                                                                       \
        return kivLv2Descriptors.ui(index);                                                     \
    }
