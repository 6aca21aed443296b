// What a check's process leaves for kivhost: the call under way and, once the check is
// done, how it ended. The record lies in memory that both processes share rather than
// being sent at the end, so it survives a crash, a hang or an early end of the process and
// kivhost can still name the call the plug-in was in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct CheckRecord {
    enum Outcome : int32_t { kUnfinished = 0, kPassed, kFailed, kSkipped };
    int32_t outcome;
    char call[256];     // the request or process call under way, or the one that failed
    char values[1024];  // its values and the settings around it
    char seen[1024];    // what was wrong, or why the check did not apply
};

// Copies text into a field of the record, cut to fit and always terminated.
template <size_t size>
void setField(char (&field)[size], const std::string& text) {
    const size_t length = text.size() < size - 1 ? text.size() : size - 1;
    for (size_t i = 0; i < length; ++i) field[i] = text[i];
    field[length] = 0;
}
