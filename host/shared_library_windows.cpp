#include <windows.h>

#include "host/shared_library.h"

namespace {

// The system's text for an error code, without the line break it ends with.
std::string systemMessage(DWORD code) {
    char text[512] = "";
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : message;
}

}  // namespace

void* openSharedLibrary(const std::string& path, std::string& why) {
    // LoadLibrary searches the system's folders for names without a path; a host opens files.
    const bool bare = path.find_first_of("/\\:") == std::string::npos;
    const std::string file = bare ? ".\\" + path : path;
    // No dialog box for a library that cannot be loaded: the caller reports it.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE library = LoadLibraryA(file.c_str());
    const DWORD error = GetLastError();
    SetErrorMode(previousMode);
    if (!library) why = systemMessage(error);
    return library;
}

void* findLibrarySymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeSharedLibrary(void* library) {
    FreeLibrary(static_cast<HMODULE>(library));
}
