#include <windows.h>

#include <cstdio>

#include "host/shared_library.h"

namespace {

// The system's text for an error code, without the line break it ends with, the file's
// name in place of its placeholder.
std::string systemMessage(DWORD code, const std::string& file) {
    char text[512] = "";
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    for (size_t at; (at = message.find("%1")) != std::string::npos;) message.replace(at, 2, file);
    return message.empty() ? "error " + std::to_string(code) : message;
}

// The processor a PE file is made for, from its headers: 0x14c (32-bit x86), 0x8664
// (x86-64) and so on; 0 for a file that is no PE file.
unsigned machineOf(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    unsigned char dos[64] = {}, pe[6] = {};
    DWORD got = 0;
    unsigned machine = 0;
    if (ReadFile(file, dos, sizeof dos, &got, nullptr) && got == sizeof dos && dos[0] == 'M' &&
        dos[1] == 'Z') {
        const LONG offset = static_cast<LONG>(dos[60] | dos[61] << 8 | dos[62] << 16 |
                                              static_cast<unsigned>(dos[63]) << 24);
        if (SetFilePointer(file, offset, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
            ReadFile(file, pe, sizeof pe, &got, nullptr) && got == sizeof pe && pe[0] == 'P' &&
            pe[1] == 'E' && pe[2] == 0 && pe[3] == 0)
            machine = pe[4] | pe[5] << 8;
    }
    CloseHandle(file);
    return machine;
}

// What a library that is not of this program's format is instead.
std::string badFormatReason(const std::string& path) {
    const unsigned machine = machineOf(path);
    const bool wide = sizeof(void*) == 8;
    if (machine == 0) return "It is not a Windows DLL";
    if (machine == 0x14c && wide)
        return "It is a 32-bit DLL, and this kivhost.exe is 64-bit: the 32-bit kivhost.exe "
               "loads it";
    if (machine == 0x8664 && !wide)
        return "It is a 64-bit DLL, and this kivhost.exe is 32-bit: the 64-bit kivhost.exe "
               "loads it";
    char text[80];
    std::snprintf(text, sizeof text, "It is a DLL for another processor (machine 0x%04x)", machine);
    return text;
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
    if (!library) {
        why = systemMessage(error, path);
        if (error == ERROR_BAD_EXE_FORMAT) why += " " + badFormatReason(file) + ".";
    }
    return library;
}

void* findLibrarySymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeSharedLibrary(void* library) {
    FreeLibrary(static_cast<HMODULE>(library));
}
