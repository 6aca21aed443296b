/*
 * Holds the selected resource module in one atomic pointer and, outside Windows, turns a bitmap
 * from its tables into surface pixels.
 */
#include "kit/bitmap_resources.h"

#include <atomic>

namespace {

std::atomic<const ResourceModule*> selectedModule{nullptr};

}  // namespace

void setResourceModule(const ResourceModule* module) {
    selectedModule.store(module);
}

const ResourceModule* currentResourceModule() {
    return selectedModule.load();
}

#ifndef _WIN32
// A Windows library reads its bitmap resources instead (platform/win32_bitmap_resources.cpp).
bool loadBitmapResource(long id, PixelSurface& pixels) {
    const ResourceModule* module = currentResourceModule();
    if (!module) return false;
    for (int i = 0; i < module->count; ++i) {
        const BitmapResource& resource = module->bitmaps[i];
        // The first entry with the id wins; pixels is assigned only after a match, which leaves it
        // untouched on failure.
        if (resource.id != id) continue;
        pixels = PixelSurface(resource.width, resource.height);
        const unsigned char* rgb = resource.rgb;
        for (long y = 0; y < resource.height; ++y) {
            uint32_t* row = pixels.row(y);
            // The source pointer runs on across rows without padding; bytes 18, 52, 86 become
            // 0x00123456.
            for (long x = 0; x < resource.width; ++x, rgb += 3)
                row[x] = (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
        }
        return true;
    }
    return false;
}
#endif
