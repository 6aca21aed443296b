// kivhost validate on plug-ins that each break one documented answer: the suite names the
// check, says what it saw and exits non-zero.
#include <gtest/gtest.h>

#include "tests/support/run_command.h"
#include "tests/support/test_host.h"

namespace {

struct FaultCase {
    const char* plugin;
    const char* check;
    const char* seen;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.plugin;
}

class ValidateFault : public testing::TestWithParam<FaultCase> {};

TEST_P(ValidateFault, FailsTheCheckAndSaysWhatItSaw) {
    const FaultCase& fault = GetParam();
    const std::string library = std::string(FAULTY_PLUGIN_DIR) + "/" + fault.plugin + ".so";
    const CommandResult result = runCommand({kivhostPath(), "validate", library, "--quick"});
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    const size_t check = result.out.find(fault.check);
    ASSERT_NE(check, std::string::npos) << result.out;
    const size_t failed = result.out.find("FAILED\n  ", check);
    ASSERT_NE(failed, std::string::npos) << result.out;
    EXPECT_NE(result.out.find(fault.seen, failed), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("all checks passed"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ValidateFault,
    testing::Values(FaultCase{"faulty_long_effect_name", "documented answers",
                              "effGetEffectName wrote beyond its 32 bytes"},
                    FaultCase{"faulty_pin_overrun", "documented answers",
                              "pin properties 33 of index 0 wrote beyond the record"},
                    FaultCase{"faulty_vst_version", "documented answers",
                              "effGetVstVersion answered 1, not a VST 2 version"},
                    FaultCase{"faulty_editor_stays_shut", "editors opened and closed",
                              "the editor did not open (round 0)"},
                    FaultCase{"faulty_exits", "every request, odd indices and values",
                              "the check's process ended with status 23"}));

}  // namespace
