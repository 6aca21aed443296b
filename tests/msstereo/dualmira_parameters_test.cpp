// The M-S plug-in's parameters and programs as hosts and the editor see them.
#include <gtest/gtest.h>

#include <string>

#include "frame/formatters.h"
#include "tests/msstereo/dualmira_test_effect.h"
#include "tests/support/test_host.h"

namespace {

// 980 v^2 + 20 Hz, computed in double and rounded once.
float expectedBaseFrequency(float value) {
    // Widened first, because float times float would round the square before scaling. The callers
    // compare with EXPECT_EQ, so even the last bit counts.
    const double a = value;
    return static_cast<float>(a * a * 980 + 20);
}

// Only width and base frequency are converted for display. Emphasis, process and phase come back
// as set, and an index outside 0 to 4 gives 0.
TEST(DualmiraParameters, TheEditorReadsTheDerivedValues) {
    DualmiraEffect effect(testHostCallback);
    const float values[5] = {0.65f, 0.18f, 0.37f, 1.0f, 0.0f};
    for (VstInt32 i = 0; i < 5; ++i) effect.setParameter(i, values[i]);
    const double a = values[0];
    // The width factor grows with the square of the parameter: 0.65 gives 1.3 * 1.3 * 0.5 = 0.845,
    // and full width gives 2.
    EXPECT_EQ(effect.displayValue(0), static_cast<float>((2 * a) * (2 * a) * 0.5));
    EXPECT_EQ(effect.displayValue(1), expectedBaseFrequency(values[1]));
    for (VstInt32 i = 2; i < 5; ++i) EXPECT_EQ(effect.displayValue(i), values[i]);
    EXPECT_EQ(effect.displayValue(5), 0.0f);
    EXPECT_EQ(effect.displayValue(-1), 0.0f);
}

// The factory table as the host reads it back, with what the editor shows; hertz is the base
// frequency to the digits the table gives.
struct FactoryCase {
    const char* name;
    float width, baseFreq, emphasis;
    // Held in double and compared with a relative tolerance, as the table gives only a limited
    // number of digits.
    double hertz;
    // Percentages are cut off, not rounded: 0.63 as a float lies just below 0.63, so the editor
    // shows "62%".
    const char* widthShown;
    // Whole hertz, also cut off: 384.658 shows as "384Hz".
    const char* frequencyShown;
    const char* emphasisShown;
};

// Rows stand in program order, since the tests use the program number as the index; the last
// eight, 24 to 31, are the same "init" program. Process and phase have no column because they are
// 1 and 0 in every program.
const FactoryCase factory[32] = {
    {"mono", 0.0f, 0.5f, 0.0f, 265, "0%", "265Hz", "0%"},
    {"mix 1", 0.75f, 0.25f, 0.25f, 81.25, "75%", "81Hz", "25%"},
    {"mix 2", 0.5f, 0.61f, 0.12f, 384.658, "50%", "384Hz", "11%"},
    {"mix 3", 0.6f, 0.15f, 0.5f, 42.050003, "60%", "42Hz", "50%"},
    {"room 1", 0.75f, 0.2f, 0.5f, 59.2, "75%", "59Hz", "50%"},
    {"room 2", 0.5f, 0.11f, 0.5f, 31.858, "50%", "31Hz", "50%"},
    {"room 3", 0.63f, 0.64f, 0.0f, 421.408, "62%", "421Hz", "0%"},
    {"techno space 1", 0.75f, 0.25f, 0.25f, 81.25, "75%", "81Hz", "25%"},
    {"techno space 2", 0.75f, 0.25f, 0.5f, 81.25, "75%", "81Hz", "50%"},
    {"piano 1", 0.6f, 0.24f, 0.0f, 76.448, "60%", "76Hz", "0%"},
    {"piano 2", 0.75f, 0.15f, 0.24f, 42.050003, "75%", "42Hz", "23%"},
    {"piano 3", 0.75f, 0.58f, 0.3f, 349.67197, "75%", "349Hz", "30%"},
    {"guitar 1", 0.55f, 0.8f, 0.0f, 647.2, "55%", "647Hz", "0%"},
    {"guitar 2", 0.6f, 0.23f, 0.0f, 71.842, "60%", "71Hz", "0%"},
    {"guitar 3", 1.0f, 0.44f, 0.5f, 209.728, "100%", "209Hz", "50%"},
    {"bas 1", 0.4f, 0.5f, 0.0f, 265, "40%", "265Hz", "0%"},
    {"bas 2", 0.65f, 0.18f, 0.37f, 51.752, "64%", "51Hz", "37%"},
    {"bas 3", 0.75f, 0.25f, 0.5f, 81.25, "75%", "81Hz", "50%"},
    {"bas 4", 0.6f, 0.52f, 0.19f, 284.99197, "60%", "284Hz", "18%"},
    {"kick 1", 0.5f, 0.38f, 0.0f, 161.512, "50%", "161Hz", "0%"},
    {"kick 2", 0.7f, 0.35f, 0.2f, 140.05, "69%", "140Hz", "20%"},
    {"toms", 0.7f, 0.5f, 0.25f, 265, "69%", "265Hz", "25%"},
    {"over heads 1", 0.8f, 0.3f, 0.4f, 108.2, "80%", "108Hz", "40%"},
    {"over heads 2", 0.9f, 0.38f, 0.6f, 161.512, "89%", "161Hz", "60%"},
    {"init", 0.5f, 0.5f, 0.5f, 265, "50%", "265Hz", "50%"},
    {"init", 0.5f, 0.5f, 0.5f, 265, "50%", "265Hz", "50%"},
    {"init", 0.5f, 0.5f, 0.5f, 265, "50%", "265Hz", "50%"},
    {"init", 0.5f, 0.5f, 0.5f, 265, "50%", "265Hz", "50%"},
    {"init", 0.5f, 0.5f, 0.5f, 265, "50%", "265Hz", "50%"},
    {"init", 0.5f, 0.5f, 0.5f, 265, "50%", "265Hz", "50%"},
    {"init", 0.5f, 0.5f, 0.5f, 265, "50%", "265Hz", "50%"},
    {"init", 0.5f, 0.5f, 0.5f, 265, "50%", "265Hz", "50%"},
};

TEST(DualmiraPrograms, FactoryProgramsAreAsTabled) {
    auto host = loadPlugin("Kiv_Dualmira");
    ASSERT_TRUE(host);
    EXPECT_EQ(host->text(effGetProgramName), "mono");
    for (VstInt32 p = 0; p < 32; ++p) {
        const FactoryCase& f = factory[p];
        // Asked for by index while the previous program is still selected, so the answer must not
        // depend on the current program.
        EXPECT_EQ(host->text(effGetProgramNameIndexed, p), f.name);
        host->dispatch(effSetProgram, 0, p);
        EXPECT_EQ(host->text(effGetProgramName), f.name);
        const float values[5] = {f.width, f.baseFreq, f.emphasis, 1.0f, 0.0f};
        for (VstInt32 i = 0; i < 5; ++i)
            EXPECT_EQ(host->getParameter(i), values[i]) << f.name << " parameter " << i;
        char text[64];
        // The host's text comes from float2string, while the editor formats the same hertz with
        // frequencyToString, so the two are checked separately.
        AudioEffect::float2string(expectedBaseFrequency(f.baseFreq), text);
        EXPECT_EQ(host->text(effGetParamDisplay, kBaseFreq), text) << f.name;
    }
}

// The effect is made directly here because displayValue is a member of the class that the editor
// reads, not something a host can ask the library for.
TEST(DualmiraPrograms, TheEditorShowsTheTabledTexts) {
    DualmiraEffect effect(testHostCallback);
    for (VstInt32 p = 0; p < 32; ++p) {
        const FactoryCase& f = factory[p];
        effect.setProgram(p);
        EXPECT_EQ(effect.displayValue(kBaseFreq), expectedBaseFrequency(f.baseFreq)) << f.name;
        // The check above compares the effect with the formula in this file; this one ties both to
        // the tabled number, so a mistake shared by the two would still show. At 265 Hz it allows
        // 0.00265 Hz.
        EXPECT_NEAR(effect.displayValue(kBaseFreq), f.hertz, 1e-5 * f.hertz) << f.name;
        // Width is shown from the raw parameter, since displayValue(kWidth) is the squared factor:
        // for 0.75 that is 1.125, which would not read "75%".
        const std::pair<float, const char*> shown[] = {
            {effect.getParameter(kWidth), f.widthShown},
            {effect.displayValue(kEmphasis), f.emphasisShown}};
        for (const auto& s : shown) {
            char text[256] = "";
            percentToString(s.first, text);
            EXPECT_STREQ(text, s.second) << f.name;
        }
        char text[256] = "";
        frequencyToString(effect.displayValue(kBaseFreq), text);
        EXPECT_STREQ(text, f.frequencyShown) << f.name;
    }
}

TEST(DualmiraPrograms, SetProgramPassesEveryValueToTheEditorInIndexOrder) {
    DualmiraEffectWithEditor effect(testHostCallback);
    auto* editor = RecordingEditor::replacing(effect);
    effect.dispatcher(effSetProgram, 0, 4, nullptr, 0.0f);
    // Comparing whole vectors makes a skipped, repeated or reordered parameter fail, not just a
    // wrong value.
    EXPECT_EQ(editor->indices, (std::vector<VstInt32>{0, 1, 2, 3, 4}));
    EXPECT_EQ(editor->values, (std::vector<float>{0.75f, 0.2f, 0.5f, 1.0f, 0.0f})) << "room 1";
    // One update for each of the five parameters and one more for the program change.
    EXPECT_EQ(editor->postUpdates, 5 + 1);
}

}  // namespace
