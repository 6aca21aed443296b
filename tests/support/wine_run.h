// Running Windows programs under Wine from the tests.
#pragma once

#include <string>
#include <vector>

#include "tests/support/run_command.h"

// The environment of a headless Wine in a prefix of the tests' own: no debug output, and
// no .NET or browser engine to install at its first start.
void useWinePrefix(const std::string& prefix);

// Windows programs end their lines with CR LF.
std::string withoutCarriageReturns(std::string text);

// Runs a Windows program (arguments[0]) with wine, its printed lines without CRs. Wine now
// and then (about once in 150 starts) ends a program at once with exit code 0 before it
// has run: such a run, with nothing printed and the file writes names (if any) not made,
// is started again.
CommandResult runUnderWine(const std::string& wine, std::vector<std::string> arguments,
                           const std::string& writes = "");
