// The enhancer's parameters and programs as hosts and the editor see them.
#include <gtest/gtest.h>

#include <string>

#include "frame/formatters.h"
#include "tests/enhancer/spatiora_test_effect.h"
#include "tests/support/test_host.h"

namespace {

// 980 v^2 + 20 Hz, computed in double and rounded once.
float expectedBaseFrequency(float value) {
    // Widened before the arithmetic, because squaring in float would round early and could miss
    // the exact comparisons. For 0.75 this is 0.5625 x 980 + 20 = 571.25.
    const double a = value;
    return static_cast<float>(a * a * 980 + 20);
}

TEST(SpatioraParameters, TheEditorReadsTheDerivedValues) {
    SpatioraEffect effect(testHostCallback);
    const float values[6] = {0.35f, 0.75f, 0.25f, 0.0f, 1.0f, 2.0f};
    for (VstInt32 i = 0; i < 6; ++i) effect.setParameter(i, values[i]);
    // Taken from the float and not written as 0.35, since the float nearest to 0.35 is a slightly
    // different number. The expected result is about 0.7 x 0.7 x 0.5 = 0.245.
    const double a = values[0];
    EXPECT_EQ(effect.displayValue(0), static_cast<float>((2 * a) * (2 * a) * 0.5)) << "widthFactor";
    EXPECT_EQ(effect.displayValue(1), 571.25f) << "baseFrequency";
    // Only the first two parameters have a derived value; the other four come back as they were
    // set. The indices just outside 0 to 5 must give 0.
    for (VstInt32 i = 2; i < 6; ++i) EXPECT_EQ(effect.displayValue(i), values[i]);
    EXPECT_EQ(effect.displayValue(6), 0.0f);
    EXPECT_EQ(effect.displayValue(-1), 0.0f);
}

// The factory table as the host reads it back, with what the editor shows; hertz is the base
// frequency to the digits the table gives.
struct FactoryCase {
    const char* name;
    // Process and phase have no column because every factory program sets them to 1 and 0.
    float width, baseFreq, emphasis, mode;
    double hertz;
    // Percentages are cut and not rounded, and the float may lie just below its decimal: 0.82 is
    // shown as 81%, 0.7 as 69%.
    const char* widthShown;
    const char* frequencyShown;
};

// Names are compared letter for letter, spelling included, and the position in the table is the
// program number. The last three rows are identical, so a program can be told by its number but
// not by its name.
const FactoryCase factory[32] = {
    {"enhanced mix 1", 0.5f, 0.25f, 0.0f, 0, 81.25f, "50%", "81Hz"},
    {"enhanced mix 2", 0.35f, 0.75f, 0.0f, 0, 571.25f, "34%", "571Hz"},
    {"enhanced mix 3", 0.6f, 0.5f, 0.0f, 0, 265.0f, "60%", "265Hz"},
    {"enhanced mix 4", 0.0f, 0.0f, 0.25f, 0, 20.0f, "0%", "20Hz"},
    {"enhanced space 1", 0.75f, 0.25f, 0.5f, 1, 81.25f, "75%", "81Hz"},
    {"enhanced space 2", 0.75f, 0.4f, 0.0f, 1, 176.8f, "75%", "176Hz"},
    {"enahnced space 3", 0.82f, 0.0125f, 0.18f, 1, 20.153126f, "81%", "20Hz"},
    {"enahnced space 4", 1.0f, 0.25f, 0.5f, 1, 81.25f, "100%", "81Hz"},
    {"room space 1", 1.0f, 0.25f, 0.5f, 2, 81.25f, "100%", "81Hz"},
    {"room space 2", 0.75f, 0.5f, 0.0f, 2, 265.0f, "75%", "265Hz"},
    {"room space 3", 0.75f, 0.25f, 0.25f, 2, 81.25f, "75%", "81Hz"},
    {"room space 4", 1.0f, 0.5f, 0.25f, 2, 265.0f, "100%", "265Hz"},
    {"tight 1", 0.75f, 0.75f, 0.0f, 1, 571.25f, "75%", "571Hz"},
    {"tight 2", 0.75f, 0.75f, 0.0f, 2, 571.25f, "75%", "571Hz"},
    {"tight 3", 1.0f, 0.75f, 0.0f, 1, 571.25f, "100%", "571Hz"},
    {"tight 4", 1.0f, 0.75f, 0.0f, 2, 571.25f, "100%", "571Hz"},
    {"delayed 1", 0.35f, 0.0f, 0.0f, 0, 20.0f, "34%", "20Hz"},
    {"delayed 2", 0.75f, 0.0f, 0.25f, 1, 20.0f, "75%", "20Hz"},
    {"delayed 3", 1.0f, 0.0f, 0.5f, 1, 20.0f, "100%", "20Hz"},
    {"delayed 4", 1.0f, 0.0f, 0.5f, 2, 20.0f, "100%", "20Hz"},
    {"piano 1", 0.6f, 0.24f, 0.0f, 1, 76.448f, "60%", "76Hz"},
    {"piano 2", 0.75f, 0.15f, 0.24f, 1, 42.050003f, "75%", "42Hz"},
    {"guitar 1", 0.55f, 0.8f, 0.0f, 1, 647.2f, "55%", "647Hz"},
    {"guitar 2", 0.6f, 0.23f, 0.0f, 1, 71.842f, "60%", "71Hz"},
    {"bas 1", 0.4f, 0.5f, 0.0f, 1, 265.0f, "40%", "265Hz"},
    {"bas 2", 0.65f, 0.18f, 0.37f, 1, 51.752f, "64%", "51Hz"},
    {"kick", 0.5f, 0.38f, 0.0f, 1, 161.512f, "50%", "161Hz"},
    {"toms", 0.7f, 0.5f, 0.25f, 1, 265.0f, "69%", "265Hz"},
    {"over heads", 0.8f, 0.3f, 0.4f, 1, 108.2f, "80%", "108Hz"},
    {"init", 0.0f, 0.5f, 0.0f, 0, 265.0f, "0%", "265Hz"},
    {"init", 0.0f, 0.5f, 0.0f, 0, 265.0f, "0%", "265Hz"},
    {"init", 0.0f, 0.5f, 0.0f, 0, 265.0f, "0%", "265Hz"},
};

TEST(SpatioraPrograms, FactoryProgramsAreAsTabled) {
    auto host = loadPlugin("Kiv_Spatiora");
    ASSERT_TRUE(host);
    // Checked before any program is set: a freshly loaded plug-in must already stand at program 0,
    // with its values in place.
    EXPECT_EQ(host->text(effGetProgramName), "enhanced mix 1");
    EXPECT_EQ(host->getParameter(kBaseFreq), 0.25f);
    for (VstInt32 p = 0; p < 32; ++p) {
        const FactoryCase& f = factory[p];
        // The indexed name is read while the previous program is still current, so it must come
        // from the table and not from the active program.
        EXPECT_EQ(host->text(effGetProgramNameIndexed, p), f.name);
        host->dispatch(effSetProgram, 0, p);
        EXPECT_EQ(host->text(effGetProgramName), f.name);
        // Parameter order is width, base frequency, emphasis, process, phase, mode, with the
        // constant 1 and 0 filling in process and phase.
        const float values[6] = {f.width, f.baseFreq, f.emphasis, 1.0f, 0.0f, f.mode};
        for (VstInt32 i = 0; i < 6; ++i)
            EXPECT_EQ(host->getParameter(i), values[i]) << f.name << " parameter " << i;
        char text[64];
        // The expected text is made by the same kind of formatting the host gets, from the
        // independently computed frequency. The editor's shorter text, such as 81Hz, is checked in
        // the next test.
        AudioEffect::float2string(expectedBaseFrequency(f.baseFreq), text);
        EXPECT_EQ(host->text(effGetParamDisplay, kBaseFreq), text) << f.name;
    }
}

TEST(SpatioraPrograms, TheEditorShowsTheTabledTexts) {
    SpatioraEffect effect(testHostCallback);
    for (VstInt32 p = 0; p < 32; ++p) {
        const FactoryCase& f = factory[p];
        effect.setProgram(p);
        EXPECT_EQ(effect.displayValue(kBaseFreq), expectedBaseFrequency(f.baseFreq)) << f.name;
        // The column holds rounded figures, so it is compared relative to its size: 81.25 may be
        // off by about 0.0008. The line before demands the exact float.
        EXPECT_NEAR(effect.displayValue(kBaseFreq), f.hertz, 1e-5 * f.hertz) << f.name;
        char text[256] = "";
        percentToString(effect.getParameter(kWidth), text);
        EXPECT_STREQ(text, f.widthShown) << f.name;
        // Emptied so that nothing of the percentage is left for the comparison of the frequency.
        text[0] = 0;
        frequencyToString(effect.displayValue(kBaseFreq), text);
        EXPECT_STREQ(text, f.frequencyShown) << f.name;
    }
}

TEST(SpatioraPrograms, SetProgramPassesEveryValueToTheEditorInIndexOrder) {
    SpatioraEffectWithEditor effect(testHostCallback);
    // Takes the place of the effect's own editor and records each index and value passed to it,
    // along with the number of update requests.
    auto* editor = RecordingEditor::replacing(effect);
    EXPECT_TRUE(effect.getAeffect()->flags & effFlagsHasEditor);
    // Programs count from 0, so 14 is the fifteenth row of the table, with process and phase added
    // at indices 3 and 4.
    effect.dispatcher(effSetProgram, 0, 14, nullptr, 0.0f);
    EXPECT_EQ(editor->indices, (std::vector<VstInt32>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(editor->values, (std::vector<float>{1.0f, 0.75f, 0.0f, 1.0f, 0.0f, 1.0f}))
        << "tight 3";
    // One update for each of the six values and one more for the program change.
    EXPECT_EQ(editor->postUpdates, 6 + 1);
}

}  // namespace
