// The entry of a plug-in's .clap file, built for the plug-in the build names
// (KIV_PLUGIN_RECORD, as for its VST 2 library); the library's bitmaps are that plug-in's.
#include "formats/clap/clap_entry.h"

#include "kit/bitmap_resources.h"

extern const Plugin KIV_PLUGIN_RECORD;

KIV_RESOURCE_MODULE(*KIV_PLUGIN_RECORD.bitmaps)

KIV_CLAP_ENTRY(KIV_PLUGIN_RECORD)
