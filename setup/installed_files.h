// The four plug-in files the setup writes, in the order it writes them, and where.
#pragma once

#include <cstddef>

struct InstalledFile {
    const char* resource;  // "FILE" resource holding the file's bytes
    const char* fileName;
};

constexpr int kInstalledFileCount = 4;
extern const InstalledFile installedFiles[kInstalledFileCount];

// Destination paths are built in a buffer of this size.
constexpr size_t kPathSize = 256;

// folder, a backslash unless folder ends with one, and fileName into path (kPathSize
// bytes); false, with path untouched, when the result would not fit.
bool destinationPath(const char* folder, const char* fileName, char* path);
// Whether the paths of all four files in folder fit.
bool destinationsFit(const char* folder);
