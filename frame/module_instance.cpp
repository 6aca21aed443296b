// The library's DllMain: Windows' loader hands it the library's module handle, which the
// editor kit keeps to name its window class and to load the bitmap resources.
#ifdef _WIN32
#include <windows.h>

#include "kit/library_module.h"

// The loader calls this for the library and for every thread that starts or ends; each
// call hands over the same handle.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)reason;
    (void)reserved;
    setLibraryModule(instance);
    return TRUE;
}
#endif
