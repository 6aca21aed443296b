// The plug-ins whose editors the snapshot tool and the editor tests can open in process.
#pragma once

#include <string>

#include "frame/plugin.h"

// The plug-in of a library name ("Kiv_Balvetta"), or null.
const Plugin* findSnapshotPlugin(const std::string& library);
// Every plug-in with an editor, in a line ("Kiv_Balvetta, ...").
std::string snapshotPluginNames();
