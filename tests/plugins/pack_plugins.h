// The four plug-ins of the pack, for tests that run over each of them.
#pragma once

#include <string>

#include "analyser/lumaphase_plugin.h"
#include "controller/balvetta_plugin.h"
#include "enhancer/spatiora_plugin.h"
#include "msstereo/dualmira_plugin.h"

inline const Plugin* const packPlugins[] = {&lumaphasePlugin, &spatioraPlugin, &balvettaPlugin,
                                            &dualmiraPlugin};

// A test's name for a plug-in's case: its library.
template <class Info>
std::string libraryOf(const Info& info) {
    return info.param->library;
}
