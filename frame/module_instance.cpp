#include "frame/module_instance.h"

#include "kit/platform/library_module.h"

#ifdef _WIN32
#include <windows.h>
#endif

std::atomic<void*> moduleInstance{nullptr};

#ifdef _WIN32
// The loader calls this for the library and for every thread that starts or ends; each
// call hands over the same handle, which the editor kit gets too.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)reason;
    (void)reserved;
    moduleInstance.store(instance, std::memory_order_relaxed);
    setLibraryModule(instance);
    return TRUE;
}
#endif
