// The controller's parameters as hosts and the editor see them, and its programs.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "controller/balvetta_description.h"
#include "tests/controller/balvetta_test_effect.h"
#include "tests/support/test_host.h"

namespace {

// The tests look at parameters from three sides: the balance text on its own, the programs of a
// loaded plug-in through host calls, and the calls an effect makes to its editor. For the last, a
// RecordingEditor takes the place of the real one and notes each index and value it is given, and
// how often an update is flagged.
TEST(BalvettaParameters, BalanceTextNamesTheFavouredSide) {
    // Up to 0.001 either side of the middle reads C; beyond that, a fraction of a percent counts
    // as a whole one, so 0.5103, 1.03 off the middle, reads L2. Huge values stop at the limits of
    // a 32-bit integer: 2147483698 is 2147483648 + 50. NaN reads as 0.0 does.
    const std::pair<float, const char*> cases[] = {
        {0.5f, "C"},
        {0.5011f, "L1"},
        {0.4989f, "R1"},
        {0.25f, "R25"},
        {0.75f, "L25"},
        {0.501f, "C"},
        {0.499f, "C"},
        {0.51f, "L1"},
        {0.5103f, "L2"},
        {0.49f, "R1"},
        {1.0f, "L50"},
        {0.0f, "R50"},
        {-1e30f, "R2147483698"},
        {std::numeric_limits<float>::quiet_NaN(), "R50"},
        {1e30f, "L2147483647"},
    };
    for (const auto& c : cases) {
        char text[256] = "";
        balanceToString(c.first, text);
        EXPECT_STREQ(text, c.second) << c.first;
    }
}

TEST(BalvettaPrograms, FactoryProgramsAreTheNeutralImage) {
    auto host = loadPlugin("Kiv_Balvetta");
    ASSERT_TRUE(host);
    const float neutral[9] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f};
    for (VstInt32 program = 0; program < 16; ++program) {
        host->dispatch(effSetProgram, 0, program);
        EXPECT_EQ(host->text(effGetProgramName), "init") << "program " << program;
        for (VstInt32 i = 0; i < 9; ++i) EXPECT_EQ(host->getParameter(i), neutral[i]);
    }
}

TEST(BalvettaPrograms, EachProgramKeepsItsOwnValues) {
    auto host = loadPlugin("Kiv_Balvetta");
    ASSERT_TRUE(host);
    host->dispatch(effSetProgram, 0, 3);
    host->setParameter(kWidth, 0.9f);
    host->setParameter(kCenterPos, 0.1f);
    host->dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(host->getParameter(kWidth), 0.5f);
    EXPECT_EQ(host->text(effGetParamDisplay, kCenterPos), "1.000000");
    host->dispatch(effSetProgram, 0, 3);
    EXPECT_EQ(host->getParameter(kWidth), 0.9f);
    // The display shows the value plus 0.5: 0.1 reads 0.6, and the untouched 0.5 of program 0
    // reads 1.0.
    EXPECT_EQ(host->text(effGetParamDisplay, kCenterPos), "0.600000");
}

TEST(BalvettaPrograms, SetProgramPassesEveryValueToTheEditorInItsOrder) {
    BalvettaEffectWithEditor effect(testHostCallback);
    auto* editor = RecordingEditor::replacing(effect);
    EXPECT_TRUE(effect.getAeffect()->flags & effFlagsHasEditor);
    effect.setParameter(kBalance, 0.8f);
    // Setting the balance has already reached the editor, so the record is emptied to hold the
    // program change alone.
    editor->indices.clear();
    editor->values.clear();
    editor->postUpdates = 0;

    effect.dispatcher(effSetProgram, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(editor->indices, (std::vector<VstInt32>{0, 1, 2, 3, 5, 6, 4, 7, 8}));
    EXPECT_EQ(editor->values[2], 0.8f) << "the record holds the value set before";
    // One update for each of the nine parameters and one more for the program change itself.
    EXPECT_EQ(editor->postUpdates, 9 + 1);
}

TEST(BalvettaPrograms, EditorHearsOfEveryParameterChange) {
    BalvettaEffectWithEditor effect(testHostCallback);
    auto* editor = RecordingEditor::replacing(effect);
    effect.getAeffect()->setParameter(effect.getAeffect(), kGain, 0.3f);
    effect.getAeffect()->setParameter(effect.getAeffect(), 42, 0.3f);
    EXPECT_EQ(editor->indices, (std::vector<VstInt32>{kGain, 42}));
    EXPECT_EQ(editor->postUpdates, 2) << "out-of-range indices still flag an update";
}

}  // namespace
