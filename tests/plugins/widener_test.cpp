// What both wideners share: the delay of one period of the base frequency, held to the line
// for any value, each program's distance, a suspend that starts the delayed part from
// silence; the derived values the editor reads; the programs as the host and the editor see
// them. How each follows the host's sample rate is tested beside it.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "frame/formatters.h"
#include "tests/plugins/widener_plugins.h"
#include "tests/support/direct_host.h"

namespace {

// Checks each widener against its WidenerPlugin description. Effects made directly give their line
// positions and display values through the adapter; libraries loaded as a host would load them
// give audio, program names and parameter texts; and one case records what a program change sends
// to the editor. Every case runs once per description, so a number that differs between the two
// belongs in the tables and not in a test body. The base frequency formula is written out again
// here, independent of the effects.
class WidenerDelayTest : public testing::TestWithParam<const WidenerPlugin*> {
  protected:
    const WidenerPlugin& widener() const { return *GetParam(); }
};

TEST_P(WidenerDelayTest, IsOnePeriodOfTheBaseFrequencyUpToTheLine) {
    auto effect = widener().make(testHostCallback);
    EXPECT_EQ(widener().delay(*effect).length, widener().lineLength);
    EXPECT_EQ(widener().delay(*effect).mask, widener().lineLength - 1);
    // One effect serves the whole table, so each value also has to replace the delay left by the
    // one before, as when -1 (44 samples) follows 1e30 (none).
    for (const auto& c : widener().distances) {
        effect->setParameter(kWidenerBaseFreq, c.first);
        EXPECT_EQ(widener().delay(*effect).read, 0) << "baseFreq " << c.first;
        EXPECT_EQ(widener().delay(*effect).write, c.second) << "baseFreq " << c.first;
    }
}

TEST_P(WidenerDelayTest, EachProgramHasItsDistance) {
    auto effect = widener().make(testHostCallback);
    ASSERT_EQ(widener().programDistances.size(), 32u);
    for (VstInt32 program = 0; program < 32; ++program) {
        effect->setProgram(program);
        EXPECT_EQ(widener().delay(*effect).read, 0) << "program " << program;
        EXPECT_EQ(widener().delay(*effect).write, widener().programDistances[program])
            << "program " << program;
    }
}

TEST_P(WidenerDelayTest, AnyParameterValueKeepsThePositionsOnTheLine) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {
        std::numeric_limits<float>::quiet_NaN(), inf, -inf, -1.0f, -0.0f, 1e30f, -1e30f, 3.4e38f,
        std::numeric_limits<float>::denorm_min()};
    auto effect = widener().make(testHostCallback);
    StereoBuffer in = testSignal(512), out(512);
    for (float value : values) {
        effect->setParameter(kWidenerBaseFreq, value);
        const WidenerDelay delay = widener().delay(*effect);
        EXPECT_GE(delay.write, 0) << value;
        EXPECT_LE(delay.write, delay.mask) << value;
        EXPECT_EQ(delay.read, 0) << value;
        // The positions move as a block is processed, so they are compared with the mask again
        // after each setting's block.
        for (float loop : widener().loops.second) {
            effect->setParameter(widener().loops.first, loop);
            effect->processReplacing(in.channels(), out.channels(), 512);
            EXPECT_LE(widener().delay(*effect).write, delay.mask) << value;
            EXPECT_LE(widener().delay(*effect).read, delay.mask) << value;
        }
    }
}

TEST_P(WidenerDelayTest, AnImpulseComesBackOnePeriodLater) {
    auto host = loadPlugin(widener().library);
    ASSERT_TRUE(host);
    host->start(44100.0f, 4096);
    for (const auto& c : widener().distances) {
        // denorm_min stays in, as it is above 0; 1e30 and -1 do not.
        if (c.first < 0.0f || c.first > 1.0f || c.second == 0) continue;
        host->suspend();  // the line forgets the impulse before
        host->resume();
        host->setParameter(kWidenerBaseFreq, c.first);
        EXPECT_EQ(echoFrame(*host, widener().plainEcho, 4096), static_cast<size_t>(c.second))
            << "baseFreq " << c.first;
    }
}

TEST_P(WidenerDelayTest, SuspendThenResumeStartsTheDelayedPartFromSilence) {
    const size_t frames = 3000;
    StereoBuffer in = testSignal(frames, 2);
    auto used = loadPlugin(widener().library);
    auto fresh = loadPlugin(widener().library);
    ASSERT_TRUE(used && fresh);
    for (auto* host : {used.get(), fresh.get()}) {
        host->start(44100.0f, static_cast<VstInt32>(frames));
        // Both instances play the same program, so the earlier block and the suspend are all that
        // sets them apart.
        host->dispatch(effSetProgram, 0, widener().soundingProgram);
    }
    StereoBuffer scratch(frames);
    used->processReplacing(in.channels(), scratch.channels(), static_cast<VstInt32>(frames));
    used->suspend();
    used->resume();
    // The positions went on, but the lines and the pre-emphasis memory start from zero.
    StereoBuffer afterSuspend(frames), fromNew(frames);
    used->processReplacing(in.channels(), afterSuspend.channels(), static_cast<VstInt32>(frames));
    fresh->processReplacing(in.channels(), fromNew.channels(), static_cast<VstInt32>(frames));
    // Exact equality is expected although the positions differ: what is heard depends on the
    // distance between them, not on where on the line they stand.
    EXPECT_EQ(afterSuspend.left, fromNew.left);
    EXPECT_EQ(afterSuspend.right, fromNew.right);
    EXPECT_NE(afterSuspend.left, in.left) << "the program's delayed part sounds";
}

// 980 v^2 + 20 Hz, computed in double and rounded once.
float expectedBaseFrequency(float value) {
    // Widened first, so that the square is not rounded to float: a last-digit difference would
    // fail the exact comparisons below. For 0.5 the result is 265 Hz.
    const double a = value;
    return static_cast<float>(a * a * 980 + 20);
}

std::string text(void (*format)(float, char*), float value) {
    char shown[256] = "";
    format(value, shown);
    return shown;
}

TEST_P(WidenerDelayTest, TheEditorReadsTheDerivedValues) {
    auto effect = widener().make(testHostCallback);
    const int count = static_cast<int>(widener().programs.front().values.size());
    std::vector<float> values;
    // 0.35, 0.55, 0.75 and so on: all different, so a value shown under the wrong index is
    // noticed.
    for (int i = 0; i < count; ++i) values.push_back(0.35f + 0.2f * i);
    for (int i = 0; i < count; ++i) effect->setParameter(i, values[i]);
    const double a = values[0];
    // For 0.35 this is 0.7 * 0.7 * 0.5 = 0.245, a gain and not the stored value.
    EXPECT_EQ(widener().displayValue(*effect, 0), static_cast<float>((2 * a) * (2 * a) * 0.5))
        << "widthFactor";
    EXPECT_EQ(widener().displayValue(*effect, 1), expectedBaseFrequency(values[1]))
        << "baseFrequency";
    for (int i = 2; i < count; ++i) EXPECT_EQ(widener().displayValue(*effect, i), values[i]) << i;
    // One past the last parameter and one before the first both have to read as 0.
    EXPECT_EQ(widener().displayValue(*effect, count), 0.0f);
    EXPECT_EQ(widener().displayValue(*effect, -1), 0.0f);
}

TEST_P(WidenerDelayTest, TheProgramsAreAsTabled) {
    ASSERT_EQ(widener().programs.size(), 32u);
    auto host = loadPlugin(widener().library);
    ASSERT_TRUE(host);
    // Read before any program is chosen, so a newly loaded plug-in has to start on the first one.
    EXPECT_EQ(host->text(effGetProgramName), widener().programs.front().name);
    for (VstInt32 p = 0; p < 32; ++p) {
        const WidenerProgram& program = widener().programs[p];
        // From the second program on, this is asked while the one before is still current, so the
        // name has to come from the index.
        EXPECT_EQ(host->text(effGetProgramNameIndexed, p), program.name);
        host->dispatch(effSetProgram, 0, p);
        EXPECT_EQ(host->text(effGetProgramName), program.name);
        for (VstInt32 i = 0; i < static_cast<VstInt32>(program.values.size()); ++i)
            EXPECT_EQ(host->getParameter(i), program.values[i]) << program.name << " " << i;
        char shown[64];
        AudioEffect::float2string(expectedBaseFrequency(program.values[1]), shown);
        EXPECT_EQ(host->text(effGetParamDisplay, kWidenerBaseFreq), shown) << program.name;
    }
}

TEST_P(WidenerDelayTest, TheEditorShowsTheTabledTexts) {
    auto effect = widener().make(testHostCallback);
    for (VstInt32 p = 0; p < 32; ++p) {
        const WidenerProgram& program = widener().programs[p];
        effect->setProgram(p);
        const float hertz = widener().displayValue(*effect, kWidenerBaseFreq);
        EXPECT_EQ(hertz, expectedBaseFrequency(program.values[1])) << program.name;
        // The table's hertz are rounded to a few digits, hence the relative tolerance: about 0.003
        // Hz at 265 Hz.
        EXPECT_NEAR(hertz, program.hertz, 1e-5 * program.hertz) << program.name;
        // The width text comes from the stored parameter, not from displayValue(0), which is the
        // squared gain.
        EXPECT_EQ(text(percentToString, effect->getParameter(kWidenerWidth)), program.widthShown)
            << program.name;
        EXPECT_EQ(text(frequencyToString, hertz), program.frequencyShown) << program.name;
        if (program.emphasisShown) {
            EXPECT_EQ(text(percentToString, widener().displayValue(*effect, kWidenerEmphasis)),
                      program.emphasisShown)
                << program.name;
        }
    }
}

TEST_P(WidenerDelayTest, AProgramPassesEveryValueToTheEditorInIndexOrder) {
    auto effect = widener().makeWithEditor(testHostCallback);
    EXPECT_TRUE(effect->getAeffect()->flags & effFlagsHasEditor);
    // Put in after the flag is checked and before the program is set, so that it records the whole
    // program change.
    auto* editor = RecordingEditor::replacing(*effect);
    const WidenerProgram& program = widener().programs[widener().soundingProgram];
    effect->dispatcher(effSetProgram, 0, widener().soundingProgram, nullptr, 0.0f);
    std::vector<VstInt32> indices;
    for (int i = 0; i < static_cast<int>(program.values.size()); ++i) indices.push_back(i);
    // Comparing the whole list checks the order and also that no index is missed or sent twice.
    EXPECT_EQ(editor->indices, indices);
    EXPECT_EQ(editor->values, program.values) << program.name;
    EXPECT_EQ(editor->postUpdates, static_cast<int>(program.values.size()) + 1);
}

const WidenerPlugin* const wideners[] = {&spatioraWidener, &dualmiraWidener};

// The addresses are usable before the descriptions in the other sources are constructed;
// GoogleTest follows them only when it registers the cases, after static initialisation.
INSTANTIATE_TEST_SUITE_P(Pack, WidenerDelayTest, testing::ValuesIn(wideners),
                         [](const testing::TestParamInfo<const WidenerPlugin*>& info) {
                             return std::string(info.param->library);
                         });

}  // namespace
