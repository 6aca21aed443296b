// The names other plug-in interfaces know a plug-in by, all from its library's name.
#pragma once

#include <string>

#include "frame/plugin.h"

// The library's name without the pack's "Kiv_", in lower case: "balvetta".
std::string pluginShortName(const Plugin& plugin);

// The pack's maker, the address users find it at, and the pack's name.
extern const char* const packMaker;
extern const char* const packHomePage;
extern const char* const packName;
