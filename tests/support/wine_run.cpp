/*
 * Sets Wine's environment for this process and its children, and runs programs through it,
 * repeating a start that left no trace.
 */
#include "tests/support/wine_run.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

void useWinePrefix(const std::string& prefix) {
    setenv("WINEPREFIX", prefix.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
}

std::string withoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

CommandResult runUnderWine(const std::string& wine, std::vector<std::string> arguments,
                           const std::string& writes) {
    arguments.insert(arguments.begin(), wine);
    CommandResult result{-1, "", ""};
    // At most three starts; if the third leaves no trace either, its empty result is what the
    // caller gets.
    for (int attempt = 0; attempt < 3; ++attempt) {
        result = runCommand(arguments);
        // The file in writes must not exist beforehand: a leftover would make an empty run count
        // as a real one.
        const bool notRun = result.exitCode == 0 && result.out.empty() && result.err.empty() &&
                            (writes.empty() || !std::filesystem::exists(writes));
        if (!notRun) break;
    }
    result.out = withoutCarriageReturns(result.out);
    result.err = withoutCarriageReturns(result.err);
    return result;
}
