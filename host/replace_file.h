// Renaming a finished file over an older one of the same name, which std::rename does on
// POSIX systems but refuses on Windows.
#pragma once

#include <string>

// Answers false and leaves errno set when the file cannot be renamed.
bool replaceFile(const std::string& from, const std::string& to);
