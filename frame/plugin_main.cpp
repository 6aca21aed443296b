// The entry point of a VST 2 plug-in library, built into each library for the plug-in the
// build names (kiv_add_plugin defines KIV_PLUGIN_RECORD as its record): main makes that
// plug-in's effects, and the library's bitmaps are that plug-in's.
#include "frame/plugin_entry.h"

extern const Plugin KIV_PLUGIN_RECORD;

KIV_RESOURCE_MODULE(*KIV_PLUGIN_RECORD.bitmaps)

KIV_PLUGIN_ENTRY(KIV_PLUGIN_RECORD)
