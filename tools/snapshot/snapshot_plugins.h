// The plug-ins whose editors the snapshot tool and the editor tests can open in process:
// each with its bitmaps and the class its entry point makes.
#pragma once

#include <string>

#include "kit/bitmap_resources.h"
#include "tools/snapshot/in_process_host.h"

struct SnapshotPlugin {
    const char* library;
    const ResourceModule* bitmaps;
    InProcessHost::CreateEffect create;
};

// The plug-in of a library name ("Kiv_Balvetta"), or null.
const SnapshotPlugin* findSnapshotPlugin(const std::string& library);
// Every plug-in with an editor, in a line ("Kiv_Balvetta, ...").
std::string snapshotPluginNames();
