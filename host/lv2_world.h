// Finding an LV2 plug-in as kivhost's LV2 backend finds it, for code that calls the
// interface itself (kivhost validate's LV2 checks).
#pragma once

#include <lilv/lilv.h>

#include <string>

// The plug-in that a bundle folder or a URI names, loaded into world (a bundle alone, with
// the LV2 core's classes; a URI from the folders of LV2_PATH). Null with error set to one
// line where there is none.
const LilvPlugin* findLv2Plugin(LilvWorld* world, const std::string& bundleOrUri,
                                std::string& error);
