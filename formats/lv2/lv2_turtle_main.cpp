// Writes the Turtle files of the LV2 bundle of the plug-in the build names
// (KIV_PLUGIN_RECORD) into the folder given: the build runs it for every bundle.
#include <cstdio>

#include "formats/lv2/lv2_turtle.h"
#include "kit/bitmap_resources.h"

extern const Plugin KIV_PLUGIN_RECORD;

KIV_RESOURCE_MODULE(*KIV_PLUGIN_RECORD.bitmaps)

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s BUNDLE_FOLDER\n", argv[0]);
        return 2;
    }
    if (!writeLv2Turtle(KIV_PLUGIN_RECORD, argv[1])) {
        std::fprintf(stderr, "%s: cannot write the Turtle files of %s into %s\n", argv[0],
                     KIV_PLUGIN_RECORD.library, argv[1]);
        return 1;
    }
    return 0;
}
