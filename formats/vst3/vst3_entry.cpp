// The entry points of a plug-in's VST 3 module, built for the plug-in the build names
// (KIV_PLUGIN_RECORD, as for its VST 2 library); the module's bitmaps are that plug-in's.
#include "formats/vst3/vst3_factory.h"
#include "kit/bitmap_resources.h"

extern const Plugin KIV_PLUGIN_RECORD;

KIV_RESOURCE_MODULE(*KIV_PLUGIN_RECORD.bitmaps)

KIV_VST3_ENTRY(KIV_PLUGIN_RECORD)
