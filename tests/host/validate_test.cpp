// kivhost validate on plug-ins with one fault each: the report names the check, says what
// it saw, in which call and with which values, gives the command that repeats it, and
// kivhost exits non-zero; whatever the plug-in does to its process, kivhost goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/support/run_command.h"
#include "tests/support/test_host.h"

namespace {

// FAULTY_PLUGIN_DIR is a macro the build has to define as a string. The kind is the part of the
// file name after faulty_, so "exits" gives faulty_exits.so.
std::string faulty(const std::string& kind) {
    return std::string(FAULTY_PLUGIN_DIR) + "/faulty_" + kind + ".so";
}

// The caller's options go after the library path, at the very end of the command line. The case of
// --time-limit with its value missing relies on this, since nothing may follow the option there.
CommandResult validate(const std::string& kind, std::vector<std::string> options) {
    std::vector<std::string> arguments = {kivhostPath(), "validate", faulty(kind)};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return runCommand(arguments);
}

// The report of one check: its line and the indented lines under it.
std::string reportOf(const std::string& out, const std::string& check) {
    // The search takes the first place where the text occurs, so check must be distinctive enough
    // not to turn up earlier in the output. An absent check gives "", in which a later search for
    // " ok" or "FAILED" finds nothing.
    const size_t start = out.find(check);
    if (start == std::string::npos) return "";
    size_t end = out.find('\n', start);
    // Each newline followed by two spaces carries the report on to one more line. For "x FAILED\n
    // saw\n  values: v\ny ok\n" the loop stops at the newline before y. When end is the last
    // character, end + 1 equals the size, which compare still accepts.
    while (end != std::string::npos && out.compare(end + 1, 2, "  ") == 0)
        end = out.find('\n', end + 1);
    return out.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// One plug-in and what its report must contain. The three texts are matched as substrings, so they
// can stop short of anything that varies from run to run.
struct FaultCase {
    const char* plugin;
    std::vector<std::string> options;
    const char* check;   // the start of the check's name
    const char* seen;    // part of what the report says was seen
    const char* values;  // part of the values it names, or empty
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside
// FaultCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << "faulty_" << c.plugin;
}

// Shared by both fault suites. The exit code must be exactly 1, so a kivhost that itself died from
// the plug-in's fault does not pass for one that reported it.
void expectFailure(const CommandResult& result, const FaultCase& fault) {
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    const std::string report = reportOf(result.out, fault.check);
    // ASSERT leaves this function only, not the calling test. That is enough here, because the
    // callers do nothing after it.
    ASSERT_NE(report, "") << result.out;
    // The verdict has to end the check's first line and be followed by an indented line of detail.
    EXPECT_NE(report.find("FAILED\n  "), std::string::npos) << report;
    EXPECT_NE(report.find(fault.seen), std::string::npos) << report;
    EXPECT_NE(report.find("\n  values: "), std::string::npos) << report;
    // An empty values field waives the content only: the line "values: " itself is already
    // required above.
    if (*fault.values) {
        EXPECT_NE(report.find(fault.values), std::string::npos) << report;
    }
    EXPECT_NE(report.find("\n  repeat: "), std::string::npos) << report;
    EXPECT_EQ(result.out.find("all checks passed"), std::string::npos);
}

// GoogleTest puts the instantiation's prefix before this name, as in Faults/ValidateFault, and
// numbers the cases from 0 as no name generator is given.
class ValidateFault : public testing::TestWithParam<FaultCase> {};

TEST_P(ValidateFault, FailsTheCheckAndSaysWhatItSaw) {
    // A copy, because GetParam returns a const reference and --quick is added for each case of
    // this suite.
    std::vector<std::string> options = GetParam().options;
    options.push_back("--quick");
    expectFailure(validate(GetParam().plugin, options), GetParam());
}

// The texts include measured numbers, so they change along with the plug-ins. For example,
// output_overrun and announced_block both write 1 frame too far after announcing 512, but the
// second is caught on a block of 511: the values line still says 512 while the seen line says 511.
INSTANTIATE_TEST_SUITE_P(
    Faults, ValidateFault,
    testing::Values(
        FaultCase{"long_effect_name",
                  {},
                  "documented answers",
                  "effGetEffectName (45) wrote beyond its 32 bytes",
                  "a buffer of 32 bytes"},
        FaultCase{"pin_overrun",
                  {},
                  "documented answers",
                  "effGetInputProperties (33) of input 0 wrote beyond the record",
                  "index 0"},
        FaultCase{"vst_version",
                  {},
                  "documented answers",
                  "effGetVstVersion answered 1, not a VST 2 version",
                  ""},
        FaultCase{"editor_stays_shut",
                  {},
                  "editors opened and closed",
                  "the editor did not open (round 0)",
                  "round 0 of 100"},
        // A sanitizer ends the process so after its report.
        FaultCase{"exits",
                  {},
                  "the requests hosts send",
                  "the check's process ended with status 23 before the check was done",
                  "value 0"},
        FaultCase{"exits_quietly",
                  {},
                  "the requests hosts send",
                  "the check's process ended with status 0 before the check was done",
                  ""},
        FaultCase{"killed",
                  {},
                  "the requests hosts send",
                  "the check's process was killed (signal 9: Killed)",
                  "effGetVstVersion"},
        // A real defect at what hosts really do: found at the default level.
        FaultCase{"nan_at_low_rate",
                  {},
                  "sample rates 8000 to 384000",
                  "processReplacing gave non-finite output: NaN at frame 0 of output 0",
                  "8000 Hz, blocks of 3, every parameter at 1"},
        FaultCase{"output_overrun",
                  {},
                  "output kept within its block",
                  "processReplacing wrote outside its buffers: output 0, 1 frame past the end "
                  "of a block of 512",
                  "announced block size 512"},
        FaultCase{"announced_block",
                  {},
                  "output kept within its block",
                  "processReplacing wrote outside its buffers: output 0, 1 frame past the end "
                  "of a block of 511",
                  "announced block size 512"},
        // What no host sends is tried at the strict level only.
        FaultCase{"odd_rate_crash",
                  {"--strict"},
                  "every request, odd indices and values",
                  "the plug-in crashed (signal 11",
                  "opt "}));

// Whatever a plug-in does to the process it runs in, while loading or in a check, ends
// that check only; a plug-in that does not load is judged no further.
class ValidateProcessEnd : public testing::TestWithParam<FaultCase> {};

// Options are passed as they stand, unlike in ValidateFault, so a case that wants --quick lists it
// itself.
TEST_P(ValidateProcessEnd, IsTheCheckFailure) {
    expectFailure(validate(GetParam().plugin, GetParam().options), GetParam());
}

// The time limit appears twice in a case, as the option and in the expected message:
// "--time-limit", "3" goes with "after 3 s". Change both together. Where the fault shows up after
// loading, --check narrows the run to the check that meets it.
INSTANTIATE_TEST_SUITE_P(
    Ends, ValidateProcessEnd,
    testing::Values(
        FaultCase{"exits_in_main",
                  {},
                  "the library loads",
                  "the check's process ended with status 0 before the check was done",
                  "faulty_exits_in_main.so"},
        FaultCase{"crashes_in_main",
                  {},
                  "the library loads",
                  "the plug-in crashed (signal 11: Segmentation fault)",
                  ""},
        FaultCase{"crashes_while_loading",
                  {},
                  "the library loads",
                  "the plug-in crashed (signal 7: Bus error)",
                  ""},
        FaultCase{"hangs_while_loading",
                  {"--time-limit", "3"},
                  "the library loads",
                  "the check ran out of time: it was still running after 3 s (--time-limit)",
                  "faulty_hangs_while_loading.so"},
        FaultCase{"hangs_at_low_rate",
                  {"--check", "rates-and-blocks", "--time-limit", "5"},
                  "sample rates 8000 to 384000",
                  "the check ran out of time: it was still running after 5 s (--time-limit)",
                  "8000 Hz, blocks of 1"},
        FaultCase{"allocates_without_bound",
                  {"--check", "rates-and-blocks", "--memory-limit", "256", "--quick"},
                  "sample rates 8000 to 384000",
                  "the check ran out of memory: its process held",
                  "384000 Hz"}));

// A plain TEST may share the name of the parameterized fixture, since the instantiated suite is
// registered as Ends/ValidateProcessEnd.
TEST(ValidateProcessEnd, LoadFailureEndsTheRun) {
    const CommandResult result = validate("crashes_in_main", {});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out.find("100 instances"), std::string::npos) << result.out;
    // The total is 1 of 1: checks that were not run are left out of the count. The leading newline
    // ties the text to the start of a line.
    EXPECT_NE(result.out.find("\n1 of 1 checks failed: load\n"), std::string::npos) << result.out;
}

// The hanging check is named first, and the two after it must still come out ok, so the time limit
// ends one check and not the run.
TEST(ValidateProcessEnd, OtherChecksRunAfterOneHangs) {
    const CommandResult result =
        validate("hangs_at_low_rate",
                 {"--check", "rates-and-blocks,guards,in-place", "--quick", "--time-limit", "5"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(reportOf(result.out, "output kept within its block").find(" ok"), std::string::npos)
        << result.out;
    EXPECT_NE(reportOf(result.out, "in-place processing").find(" ok"), std::string::npos)
        << result.out;
    // Three checks are named but four are counted, because load runs as well: load,
    // rates-and-blocks, guards and in-place.
    EXPECT_NE(result.out.find("\n1 of 4 checks failed: rates-and-blocks\n"), std::string::npos)
        << result.out;
}

// Plug-ins of every shape of pins, an instrument among them, are judged on what applies to
// them and not refused: each has but one parameter and program, no editor, and answers 0
// to every request it does not know.
TEST(ValidateShapes, EveryShapeOfPinsIsJudged) {
    // Each name selects a library, shaped_1x1.so and so on. The names must keep one digit on
    // either side of the x, as the comparison further down reads them by position.
    for (const char* shape : {"1x1", "1x2", "2x1", "3x2", "2x6", "4x2", "0x1", "2x2"}) {
        const CommandResult result =
            runCommand({kivhostPath(), "validate",
                        std::string(FAULTY_PLUGIN_DIR) + "/shaped_" + shape + ".so", "--quick"});
        EXPECT_EQ(result.exitCode, 0) << shape << "\n" << result.out << result.err;
        EXPECT_NE(result.out.find("\nall checks passed\n"), std::string::npos) << result.out;
        // These checks must be reported ok for each shape. Looking at them one by one matters
        // because the summary line alone would not show a check that had been left out.
        for (const char* check : {"sample rates 8000", "output kept within its block",
                                  "silent, denormal", "saved state restored"})
            EXPECT_NE(reportOf(result.out, check).find(" ok"), std::string::npos)
                << shape << ": " << check << "\n"
                << result.out;
        // Characters 0 and 2 are the two pin counts and character 1 is the x: "2x2" is square,
        // "2x6" is not.
        const bool square = shape[0] == shape[2];
        // In-place processing must be ok for the square shapes and must not be ok for the others.
        // The test accepts either a missing report or one without " ok" for those.
        EXPECT_EQ(reportOf(result.out, "in-place processing").find(" ok") != std::string::npos,
                  square)
            << shape << "\n"
            << result.out;
    }
}

// What no host sends does not fail a plug-in at the default level.
TEST(ValidateLevels, DefaultLevelKeepsToWhatHostsSend) {
    // The same plug-in crashes under --strict in the ValidateFault cases, so the level alone makes
    // the difference between the two outcomes.
    const CommandResult result = validate("odd_rate_crash", {"--quick"});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("\nall checks passed\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("no effect for a host of version 0"), std::string::npos);
}

// The editor's rectangle is asked for on the display the editors get, whether DISPLAY names
// one or not: the verdict is the same.
TEST(ValidateDisplay, SameVerdictWhateverDisplayNames) {
    const char* before = std::getenv("DISPLAY");
    // The value is copied before the loop because setenv and unsetenv may invalidate the pointer
    // getenv returned. Afterwards the pointer serves only to tell a variable that was set, even to
    // nothing, from one that was not.
    const std::string saved = before ? before : "";
    for (const char* display : {"", ":97"}) {  // none, and one that no server answers
        // The empty string stands for no variable at all, not for a DISPLAY set to nothing.
        if (*display)
            setenv("DISPLAY", display, 1);
        else
            unsetenv("DISPLAY");
        const CommandResult result = validate("needs_display", {"--quick"});
        // The checks in this loop are EXPECT and not ASSERT, so that a failure still reaches the
        // code below that puts DISPLAY back for the tests that follow in this process.
        EXPECT_EQ(result.exitCode, 0) << display << "\n" << result.out << result.err;
        EXPECT_NE(reportOf(result.out, "documented answers").find(" ok"), std::string::npos)
            << result.out;
        EXPECT_NE(reportOf(result.out, "editors opened and closed").find(" ok"), std::string::npos)
            << result.out;
    }
    if (before)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

// A strict reader of JSON: answers whether text is one JSON value and nothing more.
class JsonReader {
  public:
    // Only a reference is kept, so the string must outlive the reader; a temporary bound to a
    // reader that is used in a later statement would dangle.
    explicit JsonReader(const std::string& text) : text(text) {}
    // Blanks after the value are skipped before the end is tested, so a final newline is accepted
    // while "{} x" is not. The call moves the position forward, so a reader is good for one call.
    bool wholeValue() { return value() && (space(), at == text.size()); }

  private:
    // The cast is needed because std::isspace is undefined for negative values, which a plain char
    // may hold for bytes above 127.
    void space() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    }
    // Text that ends early simply compares unequal: "tru" is not "true". The position moves only
    // on a match.
    bool literal(const char* word) {
        const std::string w = word;
        if (text.compare(at, w.size(), w) != 0) return false;
        at += w.size();
        return true;
    }
    // Reads from the opening quote and leaves the position just after the closing one. Text that
    // runs out before the closing quote is refused.
    bool string() {
        if (at >= text.size() || text[at] != '"') return false;
        for (++at; at < text.size(); ++at) {
            const unsigned char c = static_cast<unsigned char>(text[at]);
            if (c == '"') return ++at, true;
            // JSON wants control characters escaped, so a raw newline or tab copied from a message
            // into a string makes the document invalid.
            if (c < 0x20) return false;
            if (c == '\\') {
                ++at;
                if (at >= text.size()) return false;
                if (text[at] == 'u') {
                    // The loop ends on the fourth hex digit, not after it; the outer loop's ++at
                    // then steps past it, as it does for a one-letter escape.
                    for (int i = 0; i < 4; ++i)
                        if (++at >= text.size() ||
                            !std::isxdigit(static_cast<unsigned char>(text[at])))
                            return false;
                } else if (std::string("\"\\/bfnrt").find(text[at]) == std::string::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    // Takes the longest run of number characters and requires it to end in a digit: "-0.5" passes,
    // "1." and a lone "-" do not. A character that starts no value at all also lands here, takes
    // nothing and is refused.
    bool numberValue() {
        const size_t start = at;
        if (at < text.size() && text[at] == '-') ++at;
        while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) ||
                                    std::string(".eE+-").find(text[at]) != std::string::npos))
            ++at;
        return at > start && std::isdigit(static_cast<unsigned char>(text[at - 1]));
    }
    // Reads a list between two brackets, for objects and arrays alike. The item callable reads one
    // element and reports whether it could; it is a template parameter because each lambda has a
    // type of its own.
    template <class Item>
    bool sequence(char open, char close, Item item) {
        if (text[at] != open) return false;
        ++at;
        space();
        // Only here may the closing bracket come without an element before it. After a comma the
        // loop calls item again, so "[1,]" fails when value meets the bracket.
        if (at < text.size() && text[at] == close) return ++at, true;
        for (;;) {
            if (!item()) return false;
            space();
            if (at >= text.size()) return false;
            if (text[at] == close) return ++at, true;
            if (text[at++] != ',') return false;
        }
    }
    // Skips blanks before the value but not after it; the callers do that. It calls itself through
    // sequence for nested values. Empty text is refused, so a run that printed nothing does not
    // count as JSON.
    bool value() {
        space();
        if (at >= text.size()) return false;
        switch (text[at]) {
            case '{':
                // One member of an object: a string key, a colon, then any value. The at++ steps
                // past the colon, and value skips the blanks that follow.
                return sequence('{', '}', [&] {
                    space();
                    if (!string()) return false;
                    space();
                    return at < text.size() && text[at++] == ':' && value();
                });
            case '[':
                return sequence('[', ']', [&] { return value(); });
            case '"':
                return string();
            case 't':
                return literal("true");
            case 'f':
                return literal("false");
            case 'n':
                return literal("null");
            default:
                return numberValue();
        }
    }
    const std::string& text;
    // Position of the next unread character, shared by all the readers above. It may equal
    // text.size(), which is why they test it before reading on.
    size_t at = 0;
};

// The plug-in's own output goes to stderr: stdout is the report, and with --json a JSON
// document and nothing else.
TEST(ValidateOutput, JsonForMachinesAndNothingOfThePluginsOnStdout) {
    const CommandResult json = validate("chatters", {"--quick", "--json"});
    EXPECT_EQ(json.exitCode, 0) << json.out << json.err;
    EXPECT_TRUE(JsonReader(json.out).wholeValue()) << json.out;
    EXPECT_EQ(json.out.find("chatter from"), std::string::npos) << json.out;
    // The chatter must be present on stderr as well as absent from stdout; otherwise a plug-in
    // that printed nothing would pass this test.
    EXPECT_NE(json.err.find("chatter from the entry point"), std::string::npos) << json.err;
    // The expected text fixes the order of the keys and the blank after each colon, not just the
    // data, so a change of JSON layout shows up here.
    for (const char* id : {"load", "requests", "rates-and-blocks", "guards", "editors"})
        EXPECT_NE(json.out.find("{\"id\": \"" + std::string(id) + "\", \"name\": "),
                  std::string::npos)
            << id;
    EXPECT_NE(json.out.find("\"passed\": true"), std::string::npos);
    EXPECT_EQ(json.out.find("\"result\": \"failed\""), std::string::npos) << json.out;

    const CommandResult text = validate("chatters", {"--quick"});
    EXPECT_EQ(text.out.find("chatter from"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\nall checks passed\n"), std::string::npos) << text.out;

    // A failing run must still give a complete JSON document, with exit code 1.
    const CommandResult failed = validate("nan_at_low_rate", {"--quick", "--json"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(JsonReader(failed.out).wholeValue()) << failed.out;
    const size_t check = failed.out.find("{\"id\": \"rates-and-blocks\"");
    ASSERT_NE(check, std::string::npos) << failed.out;
    // Cuts out this check's entry so that the parts below cannot be matched in another check's.
    // The cut ends at the first closing brace, so it holds as long as the entry has no nested
    // object and no brace within its strings.
    const std::string entry = failed.out.substr(check, failed.out.find('}', check) - check);
    for (const char* part :
         {"\"result\": \"failed\"", "\"seen\": \"processReplacing gave non-finite output",
          "\"call\": \"processReplacing of 3 frames\"", "\"values\": \"8000 Hz", "\"repeat\": \""})
        EXPECT_NE(entry.find(part), std::string::npos) << part << "\n" << entry;
    EXPECT_NE(failed.out.find("\"passed\": false"), std::string::npos);
}

// The command a failure gives runs that check alone and sees the same.
TEST(ValidateOutput, RepeatCommandRepeatsTheFailure) {
    // An explicit seed lets the test see that the repeat command carries the seed over along with
    // the level of effort.
    const CommandResult first = validate("nan_at_low_rate", {"--quick", "--seed", "7"});
    const std::string report = reportOf(first.out, "sample rates 8000 to 384000");
    const size_t repeat = report.find("\n  repeat: ");
    ASSERT_NE(repeat, std::string::npos) << first.out;
    const std::string line =
        report.substr(repeat + 11, report.find('\n', repeat + 1) - repeat - 11);
    EXPECT_NE(line.find(" --check rates-and-blocks --seed 7 --quick"), std::string::npos) << line;
    // The line is split at blanks below, which is right only when no word is quoted. A build path
    // that needs quoting stops the test here instead of running a wrong command.
    ASSERT_EQ(line.find_first_of("'\""), std::string::npos) << line;
    std::vector<std::string> words;
    std::istringstream split(line);
    for (std::string word; split >> word;) words.push_back(word);
    const CommandResult again = runCommand(words);
    EXPECT_EQ(again.exitCode, 1);
    // What was seen, the call and the values must recur word for word. The repeat line is cut off,
    // and the comparison starts at "FAILED", leaving out the check's name before it.
    const std::string seen = report.substr(0, report.find("\n  repeat: "));
    EXPECT_NE(again.out.find(seen.substr(seen.find("FAILED"))), std::string::npos)
        << again.out << "\n"
        << seen;
    // Only one check is named in the command, yet two are counted, because load is run with it.
    EXPECT_NE(again.out.find("\n1 of 2 checks failed: rates-and-blocks\n"), std::string::npos)
        << again.out;
}

// Other vendors' plug-ins of Debian's, of every make validate was tried on: whatever they
// do, kivhost reports on every check it runs, within the limits, as JSON; none of them
// fails to load. (What it finds in them is in the README.)
class ValidateHostsOtherVendorsPlugins : public testing::TestWithParam<const char*> {};

TEST_P(ValidateHostsOtherVendorsPlugins, ReportsEveryCheckWithinTheLimits) {
    const std::string library = GetParam();
    // The plug-in may not be installed on the machine, and then the case is skipped, not failed.
    if (!std::filesystem::exists(library))
        GTEST_SKIP() << library << " is not installed (scripts/install-packages installs it)";
    // The editors, drawn by a software renderer on Xvfb, would take long.
    const std::vector<std::string> ids = {
        "load",   "instances", "requests",  "documented-answers", "records",    "rates-and-blocks",
        "guards", "in-place",  "odd-input", "concurrent-changes", "saved-state"};
    std::string list;
    // Joins the names with commas and none in front, giving "load,instances,requests" and so on,
    // the form --check takes.
    for (const std::string& id : ids) list += (list.empty() ? "" : ",") + id;
    const CommandResult result =
        runCommand({kivhostPath(), "validate", library, "--quick", "--json", "--check", list});
    // Both codes are accepted: 1 means that a check found something in the plug-in, which is not a
    // failure of kivhost. Any other code is.
    EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1) << result.exitCode << result.err;
    EXPECT_TRUE(JsonReader(result.out).wholeValue()) << result.out;
    for (const std::string& id : ids)
        EXPECT_NE(result.out.find("{\"id\": \"" + id + "\""), std::string::npos) << id;
    // Load is the one check whose result is fixed; for the others it is enough that an entry is
    // there.
    EXPECT_NE(result.out.find("{\"id\": \"load\", \"name\": \"the library loads and makes an "
                              "effect\", \"result\": \"passed\""),
              std::string::npos)
        << result.out;
    for (const char* limit : {"ran out of time", "ran out of memory", "cannot start"})
        EXPECT_EQ(result.out.find(limit), std::string::npos) << result.out;
}

// GoogleTest accepts only letters, digits and underscores in a test name, so a path cannot serve
// as one directly. The names made from the paths must also differ from one another.
INSTANTIATE_TEST_SUITE_P(
    Debian, ValidateHostsOtherVendorsPlugins,
    testing::Values("/usr/lib/vst/lsp-plugins/comp-delay-mono.so", "/usr/lib/vst/ZamComp-vst.so",
                    "/usr/lib/vst/3BandEQ-vst.so", "/usr/lib/lxvst/DragonflyPlateReverb-vst.so"),
    [](const testing::TestParamInfo<const char*>& info) { return testNameOf(info.param); });

// A mistaken command line and the message it must give. The name is for people and may contain
// blanks; testNameOf is applied to it before GoogleTest uses it.
struct OptionCase {
    const char* name;
    std::vector<std::string> options;
    const char* message;  // part of the one line on stderr
};

void PrintTo(const OptionCase& c, std::ostream* out) {
    *out << c.name;
}

class ValidateOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(ValidateOptions, OneLineOnStderrAndNoCheck) {
    // This plug-in writes to stderr from its entry point when it is loaded, so the single line
    // demanded below also shows that the options are refused before the library is loaded.
    const CommandResult result = validate("chatters", GetParam().options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    // rfind with position 0 can match only at the very start, so this asks whether stderr begins
    // with the program's name.
    EXPECT_EQ(result.err.rfind("kivhost: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

// The numbers lie just outside or well outside the range: 0 where 1 is the least, 10 where 64 is.
// In "guards,nonesuch" one good name does not excuse the bad one, and odd-rates is refused though
// the check exists, because --strict is not given.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, ValidateOptions,
    testing::Values(
        OptionCase{"no time", {"--time-limit", "0"}, "--time-limit: seconds from 1 to 86400"},
        OptionCase{"time not a number", {"--time-limit", "soon"}, "--time-limit: seconds"},
        OptionCase{"time missing", {"--time-limit"}, "--time-limit: seconds"},
        OptionCase{"memory too small",
                   {"--memory-limit", "10"},
                   "--memory-limit: mebibytes from 64 to 1048576"},
        OptionCase{"unknown check",
                   {"--check", "guards,nonesuch"},
                   "--check nonesuch: no such check (load, instances, old-host"},
        OptionCase{"strict check at the default level",
                   {"--check", "odd-rates"},
                   "--check odd-rates: a check of the strict level (add --strict)"},
        OptionCase{"bad seed", {"--seed", "-4"}, "--seed: a whole number"},
        OptionCase{"unknown option", {"--loose"}, "--loose: unknown option"}),
    [](const testing::TestParamInfo<OptionCase>& info) { return testNameOf(info.param.name); });

// A library that is not there is a mistake in the command, so there is no report on stdout. One
// that is there but crashes while loading gets a report with a failed load check instead.
TEST(ValidateOptions, MissingLibraryOrFolderIsOneLineOnStderr) {
    const CommandResult missing =
        runCommand({kivhostPath(), "validate", "/nonexistent/plugin.so", "--quick"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("kivhost: /nonexistent/plugin.so: cannot load the library"),
              std::string::npos)
        << missing.err;
    // The folder does hold plug-in libraries, but a folder is accepted only as a bundle, so it is
    // refused like a wrong path.
    const CommandResult folder = runCommand({kivhostPath(), "validate", FAULTY_PLUGIN_DIR});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_EQ(folder.out, "");
    EXPECT_NE(folder.err.find(": a folder, but no plug-in bundle"), std::string::npos)
        << folder.err;
}

}  // namespace
