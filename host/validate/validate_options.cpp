/*
 * Turns the words after "validate" into a ValidateOptions, and turns such settings back into
 * words. Parsing goes over the words twice, because the ids --check accepts depend on the
 * plug-in's interface and the plug-in may be named after --check. In the other direction
 * checkProcessArguments builds the words that run one check, and repeatCommand quotes them one by
 * one behind the path of the running executable. Both directions must agree: an option written
 * here has to be one the parser reads, with a value inside the range it accepts.
 */
#include "host/validate/validate_options.h"

#include <cmath>
#include <cstdint>

#include "host/options.h"
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Null tells the parser that the id is unknown for this interface. The pointer leads into the list
// checksOf gives and owns nothing.
const Check* findCheck(PluginInterface kind, const std::string& id) {
    for (const Check& check : checksOf(kind))
        if (id == check.id) return &check;
    return nullptr;
}

std::string checkIds(PluginInterface kind) {
    std::string ids;
    for (const Check& check : checksOf(kind))
        ids += (ids.empty() ? "" : ", ") + std::string(check.id);
    return ids;
}

}  // namespace

// Falls back to the bare name when the system gives no path, which leaves the search for the
// program to the shell.
std::string kivhostFile() {
#ifdef _WIN32
    char path[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A length equal to the buffer's size means the path was cut short, so only a smaller one is
    // used.
    if (length > 0 && length < sizeof path) return std::string(path, length);
#else
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink writes no terminating zero and cuts long paths silently: the string is built from
    // the length, and a full buffer counts as a failure.
    if (length > 0 && static_cast<size_t>(length) < sizeof path)
        return std::string(path, static_cast<size_t>(length));
#endif
    return "kivhost";
}

namespace {

// %g drops trailing zeros and keeps six significant digits, so 90.0 is written 90 and the longest
// limit is written 86400, without an exponent.
std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

bool parseValidateOptions(const Arguments& arguments, ValidateOptions& options,
                          std::string& error) {
    std::vector<std::string> positional;
    // The plug-in's interface decides which checks there are: it is found first.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // An option that takes a value must be in this list as well as in the second pass. Without
        // it, "--seed 7 plugin.vst3" would take 7 for the plug-in.
        const bool takesValue = word == "--seed" || word == "--time-limit" ||
                                word == "--memory-limit" || word == "--check" ||
                                word == "--check-record";
        if (takesValue)
            ++i;
        else if (word.rfind("--", 0) != 0) {
            options.context.pluginInterface = interfaceNamed(word);
            break;
        }
    }
    const PluginInterface kind = options.context.pluginInterface;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // Empty both when nothing follows and when an empty word does; hasValue tells the two
        // apart.
        const std::string value = hasValue ? arguments[i + 1] : "";
        long long whole = 0;
        if (option == "--quick") {
            options.context.quick = true;
        } else if (option == "--strict") {
            options.context.strict = true;
        } else if (option == "--json") {
            options.json = true;
        } else if (option == "--seed") {
            // The number is held in a long long so that it can be compared with UINT32_MAX before
            // the cast narrows it.
            if (!hasValue || !parseInteger(value, whole) || whole < 0 || whole > UINT32_MAX) {
                error = "--seed: a whole number from 0 to 4294967295 must follow";
                return false;
            }
            options.context.seed = static_cast<unsigned>(whole);
            ++i;
        } else if (option == "--time-limit") {
            float limit = 0;
            if (!hasValue || !parseFiniteFloat(value, limit) || limit < 1 || limit > 86400) {
                error = "--time-limit: seconds from 1 to 86400 must follow";
                return false;
            }
            options.limits.seconds = limit;
            ++i;
        } else if (option == "--memory-limit") {
            if (!hasValue || !parseInteger(value, whole) || whole < 64 || whole > 1048576) {
                error = "--memory-limit: mebibytes from 64 to 1048576 must follow";
                return false;
            }
            options.limits.mebibytes = whole;
            ++i;
        } else if (option == "--check") {
            if (!hasValue || value.empty()) {
                error = "--check: the names of checks must follow (" + checkIds(kind) + ")";
                return false;
            }
            size_t from = 0;
            // For "a,b" the first turn takes "a" and sets from to 2, the second finds no comma,
            // takes "b" and stops. The test is <= so that "a," still has a turn with from at the
            // end: the empty name there is looked up too instead of being dropped.
            while (from <= value.size()) {
                const size_t comma = value.find(',', from);
                const std::string id = value.substr(
                    from, comma == std::string::npos ? std::string::npos : comma - from);
                if (!findCheck(kind, id)) {
                    error = "--check " + id + ": no such check (" + checkIds(kind) + ")";
                    return false;
                }
                // Names add up over several --check options, and one given twice is kept twice.
                options.checks.push_back(id);
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
            ++i;
#ifdef _WIN32
        } else if (option == "--check-record") {
            if (!hasValue) {
                error = "--check-record: a handle must follow";
                return false;
            }
            options.checkRecord = value;
            ++i;
#endif
        } else if (option.rfind("--", 0) == 0) {
            error = option + ": unknown option";
            return false;
        } else {
            positional.push_back(option);
        }
    }
    if (positional.size() != 1) {
        error = "validate takes one plug-in library and options";
        return false;
    }
    options.context.plugin = positional[0];
    // This waits until all words are read, because --strict may come after --check. findCheck
    // cannot answer null here: each id was found in the loop above with the same kind.
    for (const std::string& id : options.checks) {
        if (findCheck(kind, id)->strictOnly && !options.context.strict) {
            error = "--check " + id + ": a check of the strict level (add --strict)";
            return false;
        }
    }
    return true;
}

std::vector<std::string> checkProcessArguments(const Check& check, const ValidateContext& context,
                                               const Limits& limits) {
    // The seed is written even when none was given, so that the repeated check works with the same
    // one; limits are written only where they differ from the defaults.
    std::vector<std::string> words = {"validate", context.plugin, "--check",
                                      check.id,   "--seed",       std::to_string(context.seed)};
    if (context.quick) words.push_back("--quick");
    if (context.strict) words.push_back("--strict");
    if (limits.seconds != Limits::kDefaultSeconds)
        words.insert(words.end(), {"--time-limit", seconds(limits.seconds)});
    if (limits.mebibytes != Limits::kDefaultMebibytes)
        words.insert(words.end(), {"--memory-limit", std::to_string(limits.mebibytes)});
    return words;
}

std::string commandWord(const std::string& word) {
#ifdef _WIN32
    if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos) return word;
    std::string quoted = "\"";
    // Backslashes are held back until the next character is known, since the C runtime reads them
    // as escapes only in front of a quote.
    size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // In front of a quote each backslash is doubled and one more escapes the quote, so one
        // backslash and a quote become three backslashes and a quote. In front of other characters
        // they stay as they are.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // Trailing backslashes are doubled, or the last one would escape the closing quote and the
    // word would run on into the next.
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
#else
    const char* const plain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_@%+=:,./-";
    if (!word.empty() && word.find_first_not_of(plain) == std::string::npos) return word;
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote ends the string, stands escaped, and
    // opens it again: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
#endif
}

std::string repeatCommand(const Check& check, const ValidateContext& context,
                          const Limits& limits) {
    std::string line = commandWord(kivhostFile());
    for (const std::string& word : checkProcessArguments(check, context, limits))
        line += " " + commandWord(word);
    return line;
}
