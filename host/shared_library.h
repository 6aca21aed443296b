// The platform's loader of shared libraries (dlopen or LoadLibrary), as a host uses it to
// open plug-in files.
#pragma once

#include <string>

// Opens the library file at path; on failure answers null and sets why to the system's
// reason.
void* openSharedLibrary(const std::string& path, std::string& why);
void* findLibrarySymbol(void* library, const char* name);
void closeSharedLibrary(void* library);
