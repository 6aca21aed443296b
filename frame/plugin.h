// What a plug-in is, whatever interface a host loads it through: the library it ships as,
// its effect paired with its editor as a host gets it, the description of its effect
// (identity, parameters and their kinds), the library's bitmaps and the editor's layout.
// Each plug-in folder defines one such record (<plug-in>_plugin.cpp); the entry point of
// every plug-in interface makes its effects through it.
#pragma once

#include <atomic>
#include <new>

#include "frame/editor_layout.h"
#include "frame/effect_description.h"
#include "kit/bitmap_resources.h"
#include "vst/audioeffect.h"

struct Plugin {
    const char* library;  // "Kiv_Balvetta"
    // A new effect with its editor, or null where one could not be made whole.
    AudioEffect* (*create)(audioMasterCallback audioMaster);
    const EffectDescription* description;
    const ResourceModule* bitmaps;
    const EditorLayout* layout;
};

// Set once an editor could not be made; from then on this library makes no more effects.
extern std::atomic<bool> outOfMemory;

// Plugin::create for an effect class: an effect without its program bank, delay line or
// editor is not handed out.
template <class Effect>
AudioEffect* createEffect(audioMasterCallback audioMaster) {
    Effect* effect = new (std::nothrow) Effect(audioMaster);
    if (!effect) return nullptr;
    if (outOfMemory || !effect->usable()) {
        delete effect;
        return nullptr;
    }
    return effect;
}
