/*
 * Runs objdump on a PE file and sorts its printed headers line by line into imports and exports,
 * keeping the symbol table as plain text. A flag carries the state between lines, since export
 * names are recognised only by standing under their table's heading.
 */
#include "tests/support/portable_executable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "tests/support/run_command.h"

PortableExecutable inspect(const std::string& path) {
    PortableExecutable file;
    const CommandResult headers = runCommand({KIV_PE_OBJDUMP, "-p", path});
    EXPECT_EQ(headers.exitCode, 0) << path << ": " << headers.err;
    std::istringstream lines(headers.out);
    bool inNameTable = false;
    for (std::string line; std::getline(lines, line);) {
        const auto dllName = line.find("DLL Name: ");
        // The label is ten characters long, so "DLL Name: USER32.dll" yields "USER32.dll".
        if (dllName != std::string::npos) file.imports.push_back(line.substr(dllName + 10));
        if (line.find("[Ordinal/Name Pointer] Table") != std::string::npos) {
            inNameTable = true;
            continue;
        }
        if (inNameTable) {
            const auto bracket = line.find(']');
            // The first line without a bracketed index ends the table.
            if (line.find('[') == std::string::npos || bracket == std::string::npos) {
                inNameTable = false;
                continue;
            }
            // Takes what follows the first ']' without its leading spaces: "[   0] main" yields
            // "main".
            file.exports.push_back(line.substr(line.find_first_not_of(' ', bracket + 1)));
        }
    }
    file.symbols = runCommand({KIV_PE_OBJDUMP, "-t", path}).out;
    return file;
}

bool isWindowsOwn(std::string dll) {
    // Import tables spell names in either case, so "KERNEL32.dll" has to match "kernel32.dll".
    std::transform(dll.begin(), dll.end(), dll.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::set<std::string> own = {"kernel32.dll", "user32.dll", "gdi32.dll",
                                              "msvcrt.dll"};
    return own.count(dll) > 0;
}
