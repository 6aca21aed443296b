/*
 * Finds a bitmap among the library's own resources by number and leaves its decoding to
 * decodeDibPixels.
 */
#include <windows.h>

#include "kit/bitmap_resources.h"
#include "kit/library_module.h"
#include "kit/platform/dib_pixels.h"

bool loadBitmapResource(long id, PixelSurface& pixels) {
    // MAKEINTRESOURCE keeps only 16 bits, so without this test 0x10001 would look up resource 1.
    if (id <= 0 || id > 0xffff) return false;
    HMODULE module = static_cast<HMODULE>(libraryModule());
    HRSRC found = FindResource(module, MAKEINTRESOURCE(id), RT_BITMAP);
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return false;
    // A resource stays mapped with its library; nothing to free.
    return decodeDibPixels(static_cast<const unsigned char*>(bytes), SizeofResource(module, found),
                           pixels);
}
