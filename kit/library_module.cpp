#include "kit/library_module.h"

#include <atomic>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::atomic<void*> module{nullptr};

}  // namespace

void setLibraryModule(void* handle) {
    module.store(handle, std::memory_order_relaxed);
}

void* libraryModule() {
    void* handle = module.load(std::memory_order_relaxed);
#ifdef _WIN32
    // Code without an entry of its own that hands the handle over (the kit linked into a
    // program): the module that holds this code.
    if (!handle) {
        HMODULE own = nullptr;
        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                   GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<LPCSTR>(&libraryModule), &own))
            handle = own;
    }
#endif
    return handle;
}
