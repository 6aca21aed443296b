#include "kit/resource_pixels.h"

#include <mutex>
#include <vector>

#include "kit/bitmap_resources.h"

namespace {

// One decoded resource; the entry stays when the pixels go, to be filled again.
struct DecodedResource {
    const ResourceModule* module;
    long id;
    std::weak_ptr<const PixelSurface> pixels;
};

// Editors may be made on several host threads at once.
std::mutex& cacheLock() {
    static std::mutex lock;
    return lock;
}

std::vector<DecodedResource>& decodedResources() {
    static std::vector<DecodedResource> resources;
    return resources;
}

}  // namespace

std::shared_ptr<const PixelSurface> sharedResourcePixels(long id) {
    const ResourceModule* module = currentResourceModule();
    std::lock_guard<std::mutex> hold(cacheLock());
    DecodedResource* entry = nullptr;
    for (DecodedResource& resource : decodedResources())
        if (resource.module == module && resource.id == id) entry = &resource;
    if (entry)
        if (std::shared_ptr<const PixelSurface> alive = entry->pixels.lock()) return alive;

    auto decoded = std::make_shared<PixelSurface>();
    if (!loadBitmapResource(id, *decoded)) return nullptr;
    if (entry)
        entry->pixels = decoded;
    else
        decodedResources().push_back({module, id, decoded});
    return decoded;
}
