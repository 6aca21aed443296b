#include <dlfcn.h>

#include "host/shared_library.h"

void* openSharedLibrary(const std::string& path, std::string& why) {
    // dlopen searches the library path for names without a slash; a host opens files.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : "unknown error";
    }
    return library;
}

void* findLibrarySymbol(void* library, const char* name) {
    return dlsym(library, name);
}

void closeSharedLibrary(void* library) {
    dlclose(library);
}
