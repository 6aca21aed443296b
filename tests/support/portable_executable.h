// What mingw-w64's objdump reads from a Windows PE file (a DLL or an executable): the names
// it exports, the DLLs it imports and its symbol table; and which DLLs are Windows' own.
#pragma once

#include <string>
#include <vector>

struct PortableExecutable {
    std::vector<std::string> exports;
    std::vector<std::string> imports;
    std::string symbols;
};

// A failure to read the file is reported to the test.
PortableExecutable inspect(const std::string& path);

// Whether a DLL comes with every Windows (so a deliverable may need it).
bool isWindowsOwn(std::string dll);
