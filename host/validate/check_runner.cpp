/*
 * Runs a check inside its own process and, on kivhost's side, turns the record and the way the
 * process ended into a result. runCheckHere writes kPassed only when the check returns, since
 * failCheck and skipCheck end the process before that. judge looks at the process's end only while
 * the outcome is still kUnfinished.
 */
#include "host/validate/check_runner.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// An allocation of the plug-in's or of kivhost's that was refused: beyond the cap on the
// process's address space or beyond what the machine has.
void allocationFailed() {
    // A new handler that returns is called again for the same allocation; failCheck does not
    // return, which ends that loop.
    failCheck(
        "an allocation failed: more memory was asked for than the check may have "
        "(--memory-limit) or than there is");
}

// The division drops the fraction: 5000000000 bytes give "4768 MiB".
std::string megabytes(long long bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
}

}  // namespace

void runCheckHere(const Check& check, const ValidateContext& context, CheckRecord* record) {
    // Comes before the handler is installed, whose failCheck needs a record to write to.
    reportInto(record);
    std::set_new_handler(allocationFailed);
    check.run(context);
    // A passed check has no call to blame, so the last one named is cleared before the verdict is
    // written.
    during("", "");
    record->outcome = CheckRecord::kPassed;
    std::fflush(stdout);
    std::fflush(stderr);
    // Also keeps a forked process from returning into runCheck and going on as if it were kivhost.
    std::_Exit(0);
}

CheckResult judge(const CheckRecord& record, const ProcessEnd& end, const Limits& limits) {
    CheckResult result;
    // Copied whatever the outcome, so a crash or a time-out carries the call last named. Both are
    // empty if none was, as the record starts zeroed.
    result.call = record.call;
    result.values = record.values;
    // A verdict written is the check's, even where the process was ended in the moment
    // between the verdict and its end.
    if (record.outcome != CheckRecord::kUnfinished) {
        result.status = record.outcome == CheckRecord::kPassed   ? CheckResult::kPassed
                        : record.outcome == CheckRecord::kFailed ? CheckResult::kFailed
                                                                 : CheckResult::kSkipped;
        result.seen = record.seen;
        return result;
    }
    // Every end without a verdict is a failure, even exit status 0, as when a plug-in calls
    // exit(0) in the middle of a check.
    result.status = CheckResult::kFailed;
    switch (end.kind) {
        case ProcessEnd::kExited:
            result.seen = "the check's process ended with status " + std::to_string(end.code) +
                          " before the check was done";
            break;
        case ProcessEnd::kCrashed:
            result.seen = "the plug-in crashed (" + end.cause + ")";
            break;
        case ProcessEnd::kKilled:
            result.seen = "the check's process was killed (" + end.cause + ")";
            break;
        case ProcessEnd::kOutOfTime:
            result.seen = "the check ran out of time: it was still running after " +
                          std::to_string(static_cast<long long>(limits.seconds)) +
                          " s (--time-limit)";
            break;
        case ProcessEnd::kOutOfMemory:
            result.seen = "the check ran out of memory: its process held " + megabytes(end.bytes) +
                          ", more than the limit of " + std::to_string(limits.mebibytes) +
                          " MiB (--memory-limit)";
            break;
        case ProcessEnd::kNotStarted:
            result.seen = "cannot start the check's process: " + end.cause;
            result.call.clear();
            result.values.clear();
            break;
    }
    return result;
}
