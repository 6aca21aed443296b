// kivhost validate on plug-ins of the interfaces other than VST 2: the pack's builds pass
// every check at both levels, with every check applying to them; small plug-ins with one
// fault each fail the check that looks for it, saying what it saw, in which call and with
// which values; checks that do not apply say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/support/test_host.h"

namespace {

// The report of one check: its line and the indented lines under it.
std::string reportOf(const std::string& out, const std::string& check) {
    // The first occurrence counts, and the match may begin anywhere in a line, so the caller can
    // pass just the start of a check's name. The text must not occur earlier in the output, or the
    // wrong block is returned.
    const size_t start = out.find(check);
    if (start == std::string::npos) return "";
    // Moves from newline to newline for as long as the next line starts with two spaces. When the
    // newline is the last character, end + 1 equals the size; compare() allows that and finds an
    // empty piece, which differs from the two spaces, so the loop stops.
    size_t end = out.find('\n', start);
    while (end != std::string::npos && out.compare(end + 1, 2, "  ") == 0)
        end = out.find('\n', end + 1);
    // The newline that ends the block is left out, so a pattern that ends in "\n" cannot match on
    // the report's last line. With no newline left, the rest of the output is returned.
    return out.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Counts plain text matches, resuming one character after the start of each, so overlapping ones
// count too: "aa" is found twice in "aaa". The JSON fragments counted here cannot overlap
// themselves.
size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Runs "kivhost validate <plugin> <options...>" and returns its exit code, stdout and stderr.
// Options come after the plug-in in the order given. Nothing is added here, so a caller that wants
// the quick run passes --quick itself.
CommandResult validate(const std::string& plugin, std::vector<std::string> options) {
    std::vector<std::string> arguments = {kivhostPath(), "validate", plugin};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return runCommand(arguments);
}

// One build at one level. The number in checks is compared both with the checks listed and with
// those passed, so a check that is skipped or fails breaks the case even though it is still
// listed.
struct PackCase {
    const char* plugin;  // a path under the deliverables folder
    bool strict;
    // The checks the run has, and of those the ones that do not apply to any build of
    // the interface.
    size_t checks;
};

// GoogleTest finds this by argument-dependent lookup and prints the case with it in failure
// messages, which is why it sits in the same namespace as PackCase.
void PrintTo(const PackCase& c, std::ostream* out) {
    *out << c.plugin << (c.strict ? " --strict" : "");
}

// GoogleTest takes only letters, digits and underscores in the name of a parameterised case, and
// the names within one instantiation must differ. "lv2/Kiv_Balvetta.lv2" becomes
// "lv2_Kiv_Balvetta_lv2", and the strict run of the same build is kept apart by the ending
// "_strict".
std::string testName(const PackCase& c) {
    std::string name = c.plugin;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    // The character is cast to unsigned char above because std::isalnum is undefined for negative
    // values other than EOF, which a plain char can hold.
    return name + (c.strict ? "_strict" : "");
}

// Every check runs and passes, none is left out as not applying: the builds have editors
// (kivhost starts an Xvfb where there is no display), state and in-place processing.
class ValidatePackFormats : public testing::TestWithParam<PackCase> {};

// Runs one build and reads the JSON report as text, without parsing it. The patterns therefore
// depend on its exact spelling, including the space after each colon.
TEST_P(ValidatePackFormats, PassesEveryCheck) {
    const PackCase& pack = GetParam();
    std::vector<std::string> options = {"--quick", "--json"};
    if (pack.strict) options.push_back("--strict");
    const CommandResult result = validate(std::string(KIV_DIST_DIR) + "/" + pack.plugin, options);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    // Both counts must equal the expected number. The first notices a check added to or dropped
    // from the run; the second notices one that ran but was skipped or failed. With 12 expected,
    // 12 ids and 11 passes fail on the second line only.
    EXPECT_EQ(countOf(result.out, "{\"id\": "), pack.checks) << result.out;
    EXPECT_EQ(countOf(result.out, "\"result\": \"passed\""), pack.checks) << result.out;
    // This is the verdict on the whole run, a separate boolean field; the count above matches the
    // "result" field of the single checks.
    EXPECT_NE(result.out.find("\"passed\": true"), std::string::npos) << result.out;
}

#ifdef FAULTY_LV2_DIR
// Each build is listed at both levels: 12 checks by default and 13 with --strict. A check added to
// the tool at either level means changing these numbers here and in the two tables below, as well
// as the 11 expected of the plug-in without an editor.
INSTANTIATE_TEST_SUITE_P(Lv2, ValidatePackFormats,
                         testing::Values(PackCase{"lv2/Kiv_Balvetta.lv2", false, 12},
                                         PackCase{"lv2/Kiv_Balvetta.lv2", true, 13},
                                         PackCase{"lv2/Kiv_Spatiora.lv2", false, 12},
                                         PackCase{"lv2/Kiv_Spatiora.lv2", true, 13},
                                         PackCase{"lv2/Kiv_Dualmira.lv2", false, 12},
                                         PackCase{"lv2/Kiv_Dualmira.lv2", true, 13},
                                         PackCase{"lv2/Kiv_Lumaphase.lv2", false, 12},
                                         PackCase{"lv2/Kiv_Lumaphase.lv2", true, 13}),
                         [](const testing::TestParamInfo<PackCase>& info) {
                             return testName(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(Vst3, ValidatePackFormats,
                         testing::Values(PackCase{"vst3/Kiv_Balvetta.vst3", false, 12},
                                         PackCase{"vst3/Kiv_Balvetta.vst3", true, 13},
                                         PackCase{"vst3/Kiv_Spatiora.vst3", false, 12},
                                         PackCase{"vst3/Kiv_Spatiora.vst3", true, 13},
                                         PackCase{"vst3/Kiv_Dualmira.vst3", false, 12},
                                         PackCase{"vst3/Kiv_Dualmira.vst3", true, 13},
                                         PackCase{"vst3/Kiv_Lumaphase.vst3", false, 12},
                                         PackCase{"vst3/Kiv_Lumaphase.vst3", true, 13}),
                         [](const testing::TestParamInfo<PackCase>& info) {
                             return testName(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(Clap, ValidatePackFormats,
                         testing::Values(PackCase{"clap/Kiv_Balvetta.clap", false, 12},
                                         PackCase{"clap/Kiv_Balvetta.clap", true, 13},
                                         PackCase{"clap/Kiv_Spatiora.clap", false, 12},
                                         PackCase{"clap/Kiv_Spatiora.clap", true, 13},
                                         PackCase{"clap/Kiv_Dualmira.clap", false, 12},
                                         PackCase{"clap/Kiv_Dualmira.clap", true, 13},
                                         PackCase{"clap/Kiv_Lumaphase.clap", false, 12},
                                         PackCase{"clap/Kiv_Lumaphase.clap", true, 13}),
                         [](const testing::TestParamInfo<PackCase>& info) {
                             return testName(info.param);
                         });

// The kind is the bundle's file name without its ending: "overrun" gives
// FAULTY_LV2_DIR/overrun.lv2. The folder comes from the build as a macro.
std::string faultyLv2(const std::string& kind) {
    return std::string(FAULTY_LV2_DIR) + "/" + kind + ".lv2";
}

// One faulty plug-in and the report expected of it. The kind also serves as the test's name, so it
// may hold only letters, digits and underscores and must be unique within its instantiation. An
// empty values string means that the values line is not checked.
struct FaultCase {
    const char* kind;
    std::string plugin;
    std::vector<std::string> options;
    const char* check;   // the start of the check's name
    const char* seen;    // part of what the report says was seen
    const char* call;    // part of the call it names
    const char* values;  // part of the values it names
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.kind;
}

// Shared by the fault suites of all three interfaces. It runs the plug-in, cuts out the report of
// the expected check and looks for the parts in that block alone, so the right words under another
// check do not satisfy it.
void expectFault(const FaultCase& fault) {
    std::vector<std::string> options = fault.options;
    // Added here for each case, so the tables list just the options that matter to the fault, such
    // as --strict or --check.
    options.push_back("--quick");
    const CommandResult result = validate(fault.plugin, options);
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    const std::string report = reportOf(result.out, fault.check);
    // An assertion, not an expectation: without a report, the searches below would all fail on an
    // empty string and bury the cause. The whole output is printed instead, which shows which
    // checks did run.
    ASSERT_NE(report, "") << result.out;
    // The check's own line must end in FAILED with an indented line directly below it, so a bare
    // failure without details does not pass.
    EXPECT_NE(report.find("FAILED\n  "), std::string::npos) << report;
    EXPECT_NE(report.find(fault.seen), std::string::npos) << report;
    // The leading newline and label anchor the text to the start of the call line, so fault.call
    // has to be the beginning of the call as reported. What was seen may stand anywhere in the
    // block.
    EXPECT_NE(report.find(std::string("\n  call: ") + fault.call), std::string::npos) << report;
    // The two changes_when_refusing cases leave values empty and skip this search.
    if (*fault.values) {
        EXPECT_NE(report.find(std::string("\n  values: ") + fault.values), std::string::npos)
            << report;
    }
    // A failed check has to offer a command that repeats it. Its presence alone is tested here;
    // the URI test below looks at its wording.
    EXPECT_NE(report.find("\n  repeat: "), std::string::npos) << report;
    EXPECT_EQ(result.out.find("all checks passed"), std::string::npos);
}

class ValidateLv2Fault : public testing::TestWithParam<FaultCase> {};

TEST_P(ValidateLv2Fault, FailsTheCheckAndSaysWhatItSaw) {
    expectFault(GetParam());
}

// A check's name depends on the level: the LV2 calls are "LV2: instances at 8 and 384 kHz, run()
// of 0 frames" by default and "LV2: 8 and 384 kHz, run() of 0 frames, careless calls" with
// --strict. The check text of a case must therefore fit its options. Two cases, zero_frames_crash
// and refuses_high_rate, expect different findings from the same default check.
INSTANTIATE_TEST_SUITE_P(
    Faults, ValidateLv2Fault,
    testing::Values(
        FaultCase{"nan_at_low_rate",
                  faultyLv2("nan_at_low_rate"),
                  {},
                  "sample rates 8000 to 384000",
                  "run() gave non-finite output: NaN at frame 0 of output 0",
                  "run() of 3 frames",
                  "8000 Hz, blocks of 3, every parameter at its highest"},
        FaultCase{"overrun",
                  faultyLv2("overrun"),
                  {"--check", "guards"},
                  "output kept within its block",
                  "run() wrote outside its buffers: output 0, 1 frame past the end of a block "
                  "of 511",
                  "run() of 511 frames",
                  "44100 Hz, blocks of up to 512"},
        FaultCase{"zero_frames_crash",
                  faultyLv2("zero_frames_crash"),
                  {},
                  "LV2: instances at 8 and 384 kHz, run() of 0 frames",
                  "the plug-in crashed (signal 11",
                  "run() of 0 frames",
                  "8000 Hz, urid:map and urid:unmap, right after activate()"},
        FaultCase{"refuses_high_rate",
                  faultyLv2("refuses_high_rate"),
                  {},
                  "LV2: instances at 8 and 384 kHz",
                  "instantiate() refused 384000 Hz",
                  "instantiate()",
                  "384000 Hz"},
        FaultCase{"state_partial",
                  faultyLv2("state_partial"),
                  {},
                  "damaged states refused without a change",
                  "but the state it saves has changed",
                  "saving the state",
                  "after it refused every property's value noise of its size"},
        FaultCase{"restores_wrongly",
                  faultyLv2("restores_wrongly"),
                  {},
                  "saved state restored into a new instance",
                  "the restored instance saves another state than the one it was given",
                  "saving the state",
                  "after it was restored"},
        // What no careful host does is tried at the strict level only.
        FaultCase{"null_features",
                  faultyLv2("null_features"),
                  {"--strict"},
                  "LV2: 8 and 384 kHz, run() of 0 frames, careless calls",
                  "the plug-in crashed (signal 11",
                  "instantiate()",
                  "44100 Hz, no feature list (NULL)"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.kind); });

// The same plug-in fails in the table above with --strict, so this pair fixes the border between
// the levels: the call without a feature list must not be made by default.
TEST(ValidateLv2Levels, DefaultLevelKeepsToWhatHostsDo) {
    const CommandResult result = validate(faultyLv2("null_features"), {"--quick"});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("\nall checks passed\n"), std::string::npos) << result.out;
}

// A plug-in without an editor: that check says it does not apply and why, and is not
// counted as passed.
TEST(ValidateLv2Levels, ACheckThatDoesNotApplySaysSo) {
    // A skipped check leaves the exit code at 0. The strict run is used for the text report and
    // the default one for JSON, so the skip is seen at both levels.
    const CommandResult text = validate(faultyLv2("sound"), {"--quick", "--strict"});
    EXPECT_EQ(text.exitCode, 0) << text.out << text.err;
    EXPECT_NE(reportOf(text.out, "editors opened and closed")
                  .find("does not apply\n  the plug-in has no X11 UI"),
              std::string::npos)
        << text.out;
    const CommandResult json = validate(faultyLv2("sound"), {"--quick", "--json"});
    EXPECT_NE(json.out.find("\"result\": \"skipped\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"reason\": \"the plug-in has no X11 UI\""), std::string::npos)
        << json.out;
    // The default level has 12 checks; the editor check is skipped, which leaves 11 passed.
    EXPECT_EQ(countOf(json.out, "\"result\": \"passed\""), 11u) << json.out;
}

// A plug-in named by its URI, found in the folders of LV2_PATH, is judged as its bundle is;
// the repeat command names it so too.
TEST(ValidateLv2Names, AUriIsJudgedAsItsBundle) {
    // The value is copied before setenv() is called, because that may invalidate the string
    // getenv() returned. Afterwards the pointer is used only to tell whether the variable was set,
    // so that an unset one is not restored as an empty one.
    const char* before = std::getenv("LV2_PATH");
    const std::string saved = before ? before : "";
    setenv("LV2_PATH", FAULTY_LV2_DIR, 1);
    // The fault of this plug-in shows in the rates-and-blocks check, so the run limited to guards
    // passes while the full run after it fails. Together they show that --check works with a URI
    // and that the plug-in found is the faulty one.
    const CommandResult result =
        validate("urn:kivhost-test:faulty-nan_at_low_rate", {"--quick", "--check", "guards"});
    const CommandResult failing = validate("urn:kivhost-test:faulty-nan_at_low_rate", {"--quick"});
    const CommandResult missing = validate("urn:kivhost-test:no-such-plugin", {"--quick"});
    // All three runs are over, so the environment is put back before the results are judged, and
    // later tests in this process see LV2_PATH as it was.
    if (before)
        setenv("LV2_PATH", saved.c_str(), 1);
    else
        unsetenv("LV2_PATH");
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("\nall checks passed\n"), std::string::npos) << result.out;
    EXPECT_EQ(failing.exitCode, 1) << failing.out;
    // The repeat command keeps the URI as it was typed, narrows the run to the failed check, and
    // carries the seed and the --quick option.
    EXPECT_NE(failing.out.find("validate urn:kivhost-test:faulty-nan_at_low_rate --check "
                               "rates-and-blocks --seed 1 --quick"),
              std::string::npos)
        << failing.out;
    // A failed check and a plug-in that cannot be found both exit with 1. What tells them apart is
    // stdout, which stays empty when there was nothing to judge.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("kivhost: urn:kivhost-test:no-such-plugin: no LV2 plug-in of this "
                               "URI is installed"),
              std::string::npos)
        << missing.err;
}

// The checks there are depend on the interface: the VST 2 requests are none of an LV2
// plug-in's; a bundle that is not there, or a folder that is no bundle, is one line on
// stderr.
TEST(ValidateLv2Names, MistakesAreOneLineOnStderr) {
    // Each message is a fragment searched for in stderr. The first stops partway through the list
    // of valid names, so checks later in that list can change without touching this test; the last
    // leaves out the path, which depends on the build.
    const struct {
        std::string plugin;
        std::vector<std::string> options;
        const char* message;
    } mistakes[] = {
        {faultyLv2("sound"),
         {"--check", "requests"},
         "--check requests: no such check (load, instances, lv2-calls, rates-and-blocks"},
        {faultyLv2("sound"),
         {"--check", "odd-rates"},
         "--check odd-rates: a check of the strict level (add --strict)"},
        {"/nonexistent/Plugin.lv2", {}, "kivhost: /nonexistent/Plugin.lv2: no such LV2 bundle"},
        {FAULTY_LV2_DIR, {}, ": a folder, but no plug-in bundle"},
    };
    // The options carry no --quick, since each of these mistakes has to be reported before any
    // check produces output.
    for (const auto& mistake : mistakes) {
        const CommandResult result = validate(mistake.plugin, mistake.options);
        EXPECT_EQ(result.exitCode, 1) << mistake.plugin;
        EXPECT_EQ(result.out, "") << mistake.plugin;
        EXPECT_NE(result.err.find(mistake.message), std::string::npos) << result.err;
        // One newline in total means one complete line: neither a second message nor a missing
        // line end is accepted.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}
#endif

#ifdef FAULTY_CLAP_DIR
std::string faultyClap(const std::string& kind) {
    return std::string(FAULTY_CLAP_DIR) + "/" + kind + ".clap";
}

// FAULTY_CLAP_DIR alone guards this section, so a build that defines it has to define
// FAULTY_VST3_DIR as well.
std::string faultyVst3(const std::string& kind) {
    return std::string(FAULTY_VST3_DIR) + "/" + kind + ".vst3";
}

// The pack's Kiv_Balvetta with one fault put in: the checks of what every host does and the
// interface's own find it, and the strict level what no careful host does.
class ValidateFormatFault : public testing::TestWithParam<FaultCase> {};

// The suite is instantiated once for CLAP and once for VST 3. The instantiation's name is part of
// the full test name, so both tables can hold a changes_when_refusing case.
TEST_P(ValidateFormatFault, FailsTheCheckAndSaysWhatItSaw) {
    expectFault(GetParam());
}

// As with LV2, the interface's own check has another name under --strict, and crash_on_short_event
// expects that longer one. The nan_at_low_rate case limits the run to rates-and-blocks, while the
// others run the full set of their level.
INSTANTIATE_TEST_SUITE_P(
    Clap, ValidateFormatFault,
    testing::Values(
        FaultCase{"nan_at_low_rate",
                  faultyClap("nan_at_low_rate"),
                  {"--check", "rates-and-blocks"},
                  "sample rates 8000 to 384000",
                  "process() gave non-finite output: NaN at frame 0 of output 0",
                  "process() of 1 frames",
                  "8000 Hz, blocks of 1, program 0"},
        FaultCase{"unknown_extension",
                  faultyClap("unknown_extension"),
                  {},
                  "CLAP: unknown extensions, activations, blocks of 0 frames",
                  "get_extension() answered a table for \"urn:kivhost:validate/no-such-extension\"",
                  "get_extension()",
                  "\"urn:kivhost:validate/no-such-extension\""},
        FaultCase{"changes_when_refusing",
                  faultyClap("changes_when_refusing"),
                  {},
                  "damaged states refused without a change",
                  "parameter 0 reads 0.314099997 after the plug-in refused an empty state",
                  "reading every parameter's value",
                  ""},
        FaultCase{"crash_on_short_event",
                  faultyClap("crash_on_short_event"),
                  {"--strict"},
                  "CLAP: unknown extensions, 0 frames, careless calls, malformed events",
                  "the plug-in crashed (signal 11",
                  "process() of 256 frames",
                  "malformed events: cut short"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.kind); });

// leaves_pointer and zero_samples_fail are found by the same default check, so the text seen and
// the call are what tell them apart. crash_on_null_setup needs --strict and expects the strict
// name of that check.
INSTANTIATE_TEST_SUITE_P(
    Vst3, ValidateFormatFault,
    testing::Values(
        FaultCase{"leaves_pointer",
                  faultyVst3("leaves_pointer"),
                  {},
                  "VST 3: unknown interfaces, arrangements, blocks of 0 samples",
                  "queryInterface of an unknown identifier on the component left the object "
                  "pointer set",
                  "queryInterface()",
                  "an identifier no interface has, of the component"},
        FaultCase{"changes_when_refusing",
                  faultyVst3("changes_when_refusing"),
                  {},
                  "damaged states refused without a change",
                  "parameter 0 reads 0.314099997 after the plug-in refused an empty state",
                  "reading every parameter's value",
                  ""},
        FaultCase{"zero_samples_fail",
                  faultyVst3("zero_samples_fail"),
                  {},
                  "VST 3: unknown interfaces, arrangements, blocks of 0 samples",
                  "process() of no samples with parameter changes answered kResultFalse",
                  "process() of 0 samples",
                  "44100 Hz, a change of every parameter, no samples"},
        FaultCase{"crash_on_null_setup",
                  faultyVst3("crash_on_null_setup"),
                  {"--strict"},
                  "VST 3: unknown interfaces, arrangements, 0 samples, careless calls",
                  "the plug-in crashed (signal 11",
                  "setupProcessing()",
                  "a null setup"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.kind); });

// What no careful host does does not fail a plug-in at the default level; a module that
// is not there is one line on stderr.
TEST(ValidateFormatLevels, DefaultLevelKeepsToWhatHostsDo) {
    // These two crash in the tables above under --strict. Passing here shows that malformed events
    // and a null setup are kept out of the default level.
    for (const std::string& plugin :
         {faultyClap("crash_on_short_event"), faultyVst3("crash_on_null_setup")}) {
        const CommandResult result = validate(plugin, {"--quick"});
        EXPECT_EQ(result.exitCode, 0) << plugin << "\n" << result.out << result.err;
        EXPECT_NE(result.out.find("\nall checks passed\n"), std::string::npos) << result.out;
    }
    for (const char* missing : {"/nonexistent/Plugin.vst3", "/nonexistent/Plugin.clap"}) {
        const CommandResult result = validate(missing, {"--quick"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        // rfind() with position 0 can match only at the start, so this demands that stderr begins
        // with "kivhost: " and the path. The wording after it is left open.
        EXPECT_EQ(result.err.rfind(std::string("kivhost: ") + missing, 0), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}
#endif

}  // namespace
