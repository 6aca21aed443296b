// The bitmaps that a plug-in library carries, found by numeric resource id. On Windows
// they are the library's bitmap resources (RT_BITMAP), read through the module handle
// the library's DllMain hands to the kit. Elsewhere the build compiles each library's
// pictures into a module of pixel tables, which the library selects once at load time;
// a Windows library selects an empty module, which keeps its pictures apart in caches.
#pragma once

#include "kit/pixel_surface.h"

struct BitmapResource {
    long id;
    int width;
    int height;
    const unsigned char* rgb;  // width * height pixels, three bytes each, row after row
};

struct ResourceModule {
    const BitmapResource* bitmaps;
    int count;
};

// Selects the module that bitmap resources are loaded from (null: none).
void setResourceModule(const ResourceModule* module);
const ResourceModule* currentResourceModule();

// The pixels of a bitmap resource; false, with pixels left alone, where the library
// has no bitmap of that id.
bool loadBitmapResource(long id, PixelSurface& pixels);

// Selects a library's module when the library is loaded (at static initialisation).
#define KIV_RESOURCE_MODULE(module)                                            \
    namespace {                                                                \
    const bool kivResourceModuleSelected = (setResourceModule(&module), true); \
    }
