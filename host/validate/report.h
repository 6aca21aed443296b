// What kivhost validate prints: a line per check as it runs (a failure with what was seen,
// the call and its values, and the command that repeats it) and a last line; or, with
// --json, one JSON document for machines at the end.
#pragma once

#include <string>
#include <vector>

#include "host/validate/check_runner.h"
#include "host/validate/validate_options.h"

class Report {
  public:
    explicit Report(const ValidateOptions& options) : options(options) {}
    void starting(const Check& check);
    void finished(const Check& check, const CheckResult& result);
    // Prints the end of the report; answers the exit code (1 when a check failed).
    int finish();

  private:
    struct Entry {
        const Check* check;
        CheckResult result;
        std::string repeat;
    };
    void printJson() const;

    const ValidateOptions& options;
    std::vector<Entry> entries;
};

// text as a JSON string, quoted: control characters escaped, bytes that are not UTF-8
// replaced.
std::string jsonString(const std::string& text);
