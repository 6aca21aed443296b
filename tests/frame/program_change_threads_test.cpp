// Programs switched on the host's user-interface thread while automation sets parameters on
// another: every value lands in a program, and under ThreadSanitizer (scripts/test) the
// current program index is seen to be shared safely.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "tests/support/test_host.h"

namespace {

class ProgramChangeThreads : public testing::TestWithParam<const char*> {};

TEST_P(ProgramChangeThreads, AutomationDuringProgramChangesLandsInThePrograms) {
    auto host = loadPlugin(GetParam());
    ASSERT_TRUE(host);
    AEffect* effect = host->effect();
    for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
        host->dispatch(effSetProgram, 0, p);
        for (VstInt32 i = 0; i < effect->numParams; ++i) host->setParameter(i, 0.5f);
    }
    std::atomic<bool> automating{true};
    std::thread automation([&] {
        for (int round = 0; round < 20000; ++round)
            host->setParameter(round % effect->numParams, round % 2 ? 0.25f : 0.75f);
        automating = false;
    });
    for (int round = 0; automating; ++round)
        host->dispatch(effSetProgram, 0, round % effect->numPrograms);
    automation.join();

    const std::set<float> possible = {0.25f, 0.5f, 0.75f};
    int automated = 0;
    for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
        host->dispatch(effSetProgram, 0, p);
        for (VstInt32 i = 0; i < effect->numParams; ++i) {
            const float value = host->getParameter(i);
            EXPECT_TRUE(possible.count(value))
                << "program " << p << " parameter " << i << ": " << value;
            automated += value != 0.5f;
        }
    }
    EXPECT_GT(automated, 0);
}

INSTANTIATE_TEST_SUITE_P(Plugins, ProgramChangeThreads,
                         testing::Values("Kiv_Balvetta", "Kiv_Spatiora", "Kiv_Dualmira",
                                         "Kiv_Lumaphase"));

}  // namespace
