/*
 * Lists the files to install and joins their names to a folder, measuring each path before
 * building it.
 */
#include "setup/installed_files.h"

#include <cstring>

const InstalledFile installedFiles[kInstalledFileCount] = {
    {"IDF_1", "Kiv_Spatiora.dll"},
    {"IDF_3", "Kiv_Balvetta.dll"},
    {"IDF_2", "Kiv_Lumaphase.dll"},
    {"IDF_4", "Kiv_Dualmira.dll"},
};

bool destinationPath(const char* folder, const char* fileName, char* path) {
    const size_t folderLength = std::strlen(folder);
    const bool separated = folderLength > 0 && folder[folderLength - 1] == '\\';
    const size_t length = folderLength + (separated ? 0 : 1) + std::strlen(fileName);
    // The added 1 is the terminating null. The longest name has 17 characters, so a folder without
    // a closing backslash can have 237: 237 + 1 + 17 + 1 = 256.
    if (length + 1 > kPathSize) return false;
    std::strcpy(path, folder);
    if (!separated) std::strcat(path, "\\");
    std::strcat(path, fileName);
    return true;
}

bool destinationsFit(const char* folder) {
    char path[kPathSize];
    for (const InstalledFile& file : installedFiles)
        if (!destinationPath(folder, file.fileName, path)) return false;
    return true;
}
