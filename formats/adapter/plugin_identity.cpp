/*
 * Holds the pack's fixed names and derives a plug-in's short name: "Kiv_Spatiora" gives
 * "spatiora".
 */
#include "formats/adapter/plugin_identity.h"

#include <cctype>
#include <cstring>

const char* const packMaker = "Kiv";
const char* const packHomePage = "http://www.kiv.example/";
const char* const packName = "Kiv Quartelo";

std::string pluginShortName(const Plugin& plugin) {
    const char* name = plugin.library;
    if (std::strncmp(name, "Kiv_", 4) == 0) name += 4;
    std::string shortName;
    // tolower is undefined for negative characters, hence the unsigned char.
    for (; *name; ++name)
        shortName += static_cast<char>(std::tolower(static_cast<unsigned char>(*name)));
    return shortName;
}
