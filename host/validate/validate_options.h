// The command line of kivhost validate: parsed, and written again for a check's own
// process and for the one-line command that repeats a failed check.
#pragma once

#include <string>
#include <vector>

#include "host/commands.h"
#include "host/validate/check_runner.h"

struct ValidateOptions {
    ValidateContext context;
    Limits limits;
    std::vector<std::string> checks;  // the ids --check named; empty for every check
    bool json = false;
    std::string checkRecord;  // on Windows, in a check's process: the record's handle
};

// Parses the arguments after "validate"; on a mistake answers false with error set.
bool parseValidateOptions(const Arguments& arguments, ValidateOptions& options, std::string& error);

// The arguments after kivhost's name that run check alone with the same settings.
std::vector<std::string> checkProcessArguments(const Check& check, const ValidateContext& context,
                                               const Limits& limits);

// One word of a command line, quoted for the platform's shell (the C runtime's rules on
// Windows) where it holds anything but plain characters.
std::string commandWord(const std::string& word);

// The file of the running kivhost, for commands that start it again.
std::string kivhostFile();

// The command that repeats check as this run made it, as one line for a shell.
std::string repeatCommand(const Check& check, const ValidateContext& context, const Limits& limits);

#ifdef _WIN32
// In a check's process of kivhost.exe: runs the check, reporting into the record whose
// handle it was given; does not return but on a bad handle.
int runCheckProcess(const Check& check, const ValidateContext& context,
                    const std::string& recordHandle);
#endif
