// Running a check in a process of its own, with a limit on its time and on its memory, and
// judging how the process ended: a crash, a hang, an early end or runaway memory of the
// plug-in's is that check's failure, and kivhost goes on.
#pragma once

#include <string>

#include "host/validate/checks.h"

struct Limits {
    // A check of a big plug-in on a slow machine (2 cores, sanitizers) takes well under this.
    static constexpr double kDefaultSeconds = 300;
    // Memory resident in a check's process; two checks at once stay far from a 24 GiB
    // machine's memory.
    static constexpr long long kDefaultMebibytes = 4096;
    double seconds = kDefaultSeconds;
    long long mebibytes = kDefaultMebibytes;
};

struct CheckResult {
    enum Status { kPassed, kFailed, kSkipped } status = kFailed;
    std::string seen;    // what was wrong, or why the check did not apply
    std::string call;    // the call it happened in, where one was named
    std::string values;  // its values
    double seconds = 0;
};

// Runs the check in a new process, which loads the plug-in afresh.
CheckResult runCheck(const Check& check, const ValidateContext& context, const Limits& limits);

// In a check's process: runs the check and reports into record; does not return.
[[noreturn]] void runCheckHere(const Check& check, const ValidateContext& context,
                               CheckRecord* record);

// How a check's process ended, as the platform part of the runner saw it.
struct ProcessEnd {
    enum Kind { kExited, kCrashed, kKilled, kOutOfTime, kOutOfMemory, kNotStarted } kind;
    long long code = 0;   // exit status, or signal or exception number
    std::string cause;    // the signal's or exception's name; why it did not start
    long long bytes = 0;  // resident memory when it was ended for its memory
};

// The verdict on a check from its record and the end of its process.
CheckResult judge(const CheckRecord& record, const ProcessEnd& end, const Limits& limits);
