/*
 * Reports the checks either as text while they run or as one JSON document at the end. For each
 * check starting() comes before finished(), which stores an entry in both modes; finish() comes
 * last, reads the entries and gives the exit status. Text taken from checks and plug-ins passes
 * through jsonString, so that stray bytes can't break the JSON.
 */
#include "host/validate/report.h"

#include <cstdio>

namespace {

const char* statusWord(CheckResult::Status status) {
    switch (status) {
        case CheckResult::kPassed:
            return "passed";
        case CheckResult::kSkipped:
            return "skipped";
        default:
            return "failed";
    }
}

// The length of the UTF-8 sequence at text[i], or 0 where none starts there.
size_t utf8Length(const std::string& text, size_t i) {
    // Where plain char is signed, bytes from 0x80 up would be negative and fail the range tests
    // below.
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    unsigned minimum = 0;
    if (lead < 0x80) return 1;
    // 0xc0 and 0xc1 could only begin overlong forms, and leads above 0xf4 only codes past
    // 0x10ffff, so neither is accepted.
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2, minimum = 0x80;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3, minimum = 0x800;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4, minimum = 0x10000;
    else
        return 0;
    // A sequence cut off by the end of the text counts as none, which also keeps the loop below
    // inside the string.
    if (i + length > text.size()) return 0;
    // The mask keeps the lead's payload bits: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4. For the
    // bytes c3 a9, 0xc3 gives 3, and 3 << 6 | 0x29 makes 0xe9.
    unsigned code = lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3f);
    }
    // Refuses overlong forms, such as e0 80 80, whose code 0 is below the 0x800 that three bytes
    // need, and the surrogates, which UTF-8 doesn't allow.
    if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

}  // namespace

// The result includes its surrounding quotes, so callers print it with a bare %s.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = utf8Length(text, i);
        if (length == 0) {
            // One replacement character stands for one bad byte, and reading resumes at the next.
            // A three-byte sequence cut to e2 82 therefore gives two.
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text, i, length);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            // The escape takes six characters and the terminating null, which fits in eight.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
        i += length;
    }
    return out + "\"";
}

void Report::starting(const Check& check) {
    if (options.json) return;
    std::printf("%-64s ", check.nameAt(options.context.strict));
    // The line has no newline yet, as finished() completes it. Without the flush, the name of a
    // check that hangs might not be seen.
    std::fflush(stdout);
}

void Report::finished(const Check& check, const CheckResult& result) {
    // The entry keeps a pointer to the check, not a copy, so the check must live until finish()
    // has run.
    Entry entry{&check, result, ""};
    if (result.status == CheckResult::kFailed)
        entry.repeat = repeatCommand(check, options.context, options.limits);
    // Stored before the JSON return, because printJson has nothing but the entries to print from.
    entries.push_back(entry);
    if (options.json) return;
    switch (result.status) {
        case CheckResult::kPassed:
            std::printf("ok\n");
            break;
        case CheckResult::kSkipped:
            std::printf("does not apply\n  %s\n", result.seen.c_str());
            break;
        case CheckResult::kFailed:
            std::printf("FAILED\n  %s\n", result.seen.c_str());
            if (!result.call.empty()) std::printf("  call: %s\n", result.call.c_str());
            if (!result.values.empty()) std::printf("  values: %s\n", result.values.c_str());
            std::printf("  repeat: %s\n", entry.repeat.c_str());
            break;
    }
    std::fflush(stdout);
}

int Report::finish() {
    std::vector<std::string> failed;
    for (const Entry& entry : entries)
        if (entry.result.status == CheckResult::kFailed) failed.push_back(entry.check->id);
    if (options.json) {
        printJson();
    } else if (failed.empty()) {
        std::printf("all checks passed\n");
    } else {
        std::string ids;
        for (const std::string& id : failed) ids += (ids.empty() ? "" : ", ") + id;
        std::printf("%zu of %zu checks failed: %s\n", failed.size(), entries.size(), ids.c_str());
    }
    std::fflush(stdout);
    // Skipped checks don't count as failures, so a run of passed and skipped checks returns 0.
    return failed.empty() ? 0 : 1;
}

void Report::printJson() const {
    const ValidateContext& context = options.context;
    // Gathered in the loop over the entries, which is why "passed" closes the document instead of
    // opening it.
    bool passed = true;
    std::printf("{\n  \"plugin\": %s,\n  \"level\": \"%s\",\n  \"seed\": %u,\n  \"quick\": %s,\n",
                jsonString(context.plugin).c_str(), context.strict ? "strict" : "default",
                context.seed, context.quick ? "true" : "false");
    std::printf("  \"time_limit_seconds\": %g,\n  \"memory_limit_mib\": %lld,\n  \"checks\": [",
                options.limits.seconds, options.limits.mebibytes);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const CheckResult& result = entry.result;
        passed = passed && result.status != CheckResult::kFailed;
        std::printf("%s\n    {\"id\": %s, \"name\": %s, \"result\": \"%s\", \"seconds\": %.3f",
                    i ? "," : "", jsonString(entry.check->id).c_str(),
                    jsonString(entry.check->nameAt(context.strict)).c_str(),
                    statusWord(result.status), result.seconds);
        // The same seen text is the "reason" of a skipped check and the "seen" of a failed one; a
        // passed check has neither.
        if (result.status == CheckResult::kSkipped)
            std::printf(", \"reason\": %s", jsonString(result.seen).c_str());
        if (result.status == CheckResult::kFailed)
            std::printf(",\n     \"seen\": %s, \"call\": %s, \"values\": %s,\n     \"repeat\": %s",
                        jsonString(result.seen).c_str(), jsonString(result.call).c_str(),
                        jsonString(result.values).c_str(), jsonString(entry.repeat).c_str());
        std::printf("}");
    }
    std::printf("\n  ],\n  \"passed\": %s\n}\n", passed ? "true" : "false");
}
