// The VST 3 parameters of each plug-in as a host reads and sets them, against the plug-in's
// VST 2 library: one per VST 2 parameter with its index as id, its name and label, its
// normalised values exactly the VST 2 values (the enhancer's mode spread over 0, 0.5, 1),
// value texts from the plug-in's own display and label; after them the program-change
// parameter over the factory programs of the root unit's list.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/vst3/vst3_fixture.h"
#include "vst3/vst3_text.h"

using namespace vst3;

namespace {

const char* const kLibraries[] = {"Kiv_Balvetta", "Kiv_Lumaphase", "Kiv_Spatiora", "Kiv_Dualmira"};

// Strips spaces only. For "  dB " the first character kept is at 2 and the last at 3, so the
// length is 3 - 2 + 1 = 2. Blank text returns early, as there is no position to cut from.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What a VST 2 host shows for a value: the display, then the label where there is one.
std::string vst2Text(PluginHost& vst2, int index) {
    const std::string display = trimmed(vst2.text(effGetParamDisplay, index));
    const std::string label = trimmed(vst2.text(effGetParamLabel, index));
    return label.empty() ? display : display + " " + label;
}

// The normalised value of a VST 2 value: a list parameter's steps spread over 0 .. 1.
ParamValue normalizedOf(IEditController& controller, int index, float vst2Value) {
    ParameterInfo info{};
    EXPECT_EQ(controller.getParameterInfo(index, &info), kResultOk);
    // Mode 1 of a parameter with two steps becomes 0.5. Switches and continuous values pass
    // unchanged, since a float widens to double exactly; that is why the tests can compare with
    // EXPECT_EQ and need no tolerance.
    return info.stepCount > 1 ? vst2Value / static_cast<double>(info.stepCount) : vst2Value;
}

std::string textOf(IEditController& controller, ParamID id, ParamValue value) {
    // Zeroed, so a refused call reads as empty text and not as leftover memory.
    String128 text = {};
    EXPECT_EQ(controller.getParamStringByValue(id, value, text), kResultOk);
    return utf8Of(text, 128);
}

// Kinds of the parameters by plug-in and index: 0 continuous, else the step count.
struct StepCase {
    const char* library;
    std::vector<int32> steps;
};

// One entry for each VST 2 parameter, without the program change that VST 3 adds. The test stops
// if a row's length differs from the library's parameter count, so a new parameter needs its entry
// here.
const StepCase stepCases[] = {
    {"Kiv_Balvetta", {0, 0, 0, 0, 0, 1, 1, 1, 1}},
    {"Kiv_Lumaphase", {0, 1, 1, 1}},
    {"Kiv_Spatiora", {0, 0, 0, 1, 1, 2}},
    {"Kiv_Dualmira", {0, 0, 0, 1, 1}},
};

// The parameter is a name from kLibraries. The tests set up a fresh VST 3 instance and a fresh VST
// 2 one and drive both alike, with the VST 2 side as the reference.
class Vst3Parameters : public testing::TestWithParam<const char*> {};

TEST_P(Vst3Parameters, AreTheVst2ParametersWithTheirNamesLabelsKindsAndDefaults) {
    Vst3Fixture plugin(GetParam());
    ASSERT_TRUE(plugin.made());
    auto vst2 = loadPlugin(GetParam());
    ASSERT_TRUE(vst2);
    const int count = vst2->effect()->numParams;
    ASSERT_EQ(plugin.controller->getParameterCount(), count + 1);
    const StepCase* steps = nullptr;
    for (const StepCase& c : stepCases)
        if (std::string(c.library) == GetParam()) steps = &c;
    // Fatal, because the loop below indexes the row by parameter number.
    ASSERT_TRUE(steps && static_cast<int>(steps->steps.size()) == count);
    for (int i = 0; i < count; ++i) {
        ParameterInfo info{};
        ASSERT_EQ(plugin.controller->getParameterInfo(i, &info), kResultOk);
        EXPECT_EQ(info.id, static_cast<ParamID>(i));
        EXPECT_EQ(utf8Of(info.title, 128), trimmed(vst2->text(effGetParamName, i)));
        EXPECT_EQ(utf8Of(info.shortTitle, 128), utf8Of(info.title, 128));
        EXPECT_EQ(utf8Of(info.units, 128), trimmed(vst2->text(effGetParamLabel, i)));
        EXPECT_EQ(info.stepCount, steps->steps[i]) << "parameter " << i;
        // A switch has one step and is not flagged as a list; only parameters with more than one
        // step are.
        const int32 list = info.stepCount > 1 ? ParameterInfo::kIsList : 0;
        EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate | list) << "parameter " << i;
        EXPECT_EQ(info.unitId, kRootUnitId);
        // Nothing has been set on this instance yet, so its current value is the default.
        const double vst2Default = vst2->getParameter(i);
        EXPECT_EQ(info.defaultNormalizedValue,
                  info.stepCount > 1 ? vst2Default / info.stepCount : vst2Default)
            << "parameter " << i;
        EXPECT_EQ(plugin.controller->getParamNormalized(i), info.defaultNormalizedValue);
    }
    ParameterInfo program{};
    ASSERT_EQ(plugin.controller->getParameterInfo(count, &program), kResultOk);
    EXPECT_EQ(program.id, static_cast<ParamID>(count));
    EXPECT_EQ(utf8Of(program.title, 128), "Program");
    // Steps are the gaps between values: 32 programs make 31.
    EXPECT_EQ(program.stepCount, vst2->effect()->numPrograms - 1);
    // Without kCanAutomate, unlike the parameters before it.
    EXPECT_EQ(program.flags, ParameterInfo::kIsProgramChange | ParameterInfo::kIsList);
    EXPECT_EQ(program.unitId, kRootUnitId);
    EXPECT_EQ(program.defaultNormalizedValue, 0.0);
    // One below the first index, one past the program change and a very large index.
    for (int32 outside : {-1, count + 1, 1 << 30})
        EXPECT_EQ(plugin.controller->getParameterInfo(outside, &program), kInvalidArgument);
    EXPECT_EQ(plugin.controller->getParameterInfo(0, nullptr), kInvalidArgument);
}

TEST_P(Vst3Parameters, ShowTheTextsTheVst2BuildShowsForEveryValue) {
    Vst3Fixture plugin(GetParam());
    ASSERT_TRUE(plugin.made());
    auto vst2 = loadPlugin(GetParam());
    ASSERT_TRUE(vst2);
    const int count = vst2->effect()->numParams;
    for (int i = 0; i < count; ++i) {
        ParameterInfo info{};
        ASSERT_EQ(plugin.controller->getParameterInfo(i, &info), kResultOk);
        // A list value is multiplied by the number of entries, cut to a whole number and held to
        // the last step. With two steps, 0.5 * 3 = 1.5 gives 1, 0.77 * 3 = 2.31 gives 2, and 1.0 *
        // 3 = 3 is held to 2. Switches count as continuous here: they get the raw value, as the
        // VST 2 library does.
        const int steps = info.stepCount > 1 ? info.stepCount : 0;
        for (double value : {0.0, 0.1, 0.25, 0.5, 0.77, 1.0}) {
            // The VST 2 value a host's normalised value stands for.
            const float vst2Value =
                steps ? static_cast<float>(std::min(steps, static_cast<int>(value * (steps + 1))))
                      : static_cast<float>(value);
            vst2->setParameter(i, vst2Value);
            EXPECT_EQ(textOf(*plugin.controller, i, value), vst2Text(*vst2, i))
                << "parameter " << i << " at " << value;
        }
    }
    // Beside other values than the defaults, as the effect shows them; asking for a text
    // changes no value.
    plugin.controller->setParamNormalized(0, 0.9);
    vst2->setParameter(0, 0.9f);
    // Read before the text is asked for, so the check further down can tell whether formatting 0.3
    // left a changed value behind.
    const ParamValue before = plugin.controller->getParamNormalized(1);
    const std::string text03 = textOf(*plugin.controller, 1, 0.3);
    vst2->setParameter(1, 0.3f);
    EXPECT_EQ(text03, vst2Text(*vst2, 1));
    EXPECT_EQ(plugin.controller->getParamNormalized(1), before);
    String128 text;
    // The index count is the program change and valid; count + 1 is the first id without a
    // parameter.
    EXPECT_EQ(plugin.controller->getParamStringByValue(count + 1, 0.5, text), kInvalidArgument);
    EXPECT_EQ(plugin.controller->getParamStringByValue(0, std::nan(""), text), kInvalidArgument);
    EXPECT_EQ(plugin.controller->getParamStringByValue(0, 0.5, nullptr), kInvalidArgument);
    EXPECT_EQ(textOf(*plugin.controller, 0, 7.0), textOf(*plugin.controller, 0, 1.0))
        << "values beyond the range read as its end";
}

TEST_P(Vst3Parameters, SelectTheFactoryProgramsThroughTheProgramChangeParameter) {
    Vst3Fixture plugin(GetParam());
    ASSERT_TRUE(plugin.made());
    auto vst2 = loadPlugin(GetParam());
    ASSERT_TRUE(vst2);
    const int count = vst2->effect()->numParams;
    const int programs = vst2->effect()->numPrograms;

    ASSERT_EQ(plugin.units->getUnitCount(), 1);
    UnitInfo unit{};
    ASSERT_EQ(plugin.units->getUnitInfo(0, &unit), kResultOk);
    EXPECT_EQ(unit.id, kRootUnitId);
    EXPECT_EQ(unit.parentUnitId, kNoParentUnitId);
    EXPECT_NE(unit.programListId, kNoProgramListId);
    ASSERT_EQ(plugin.units->getProgramListCount(), 1);
    ProgramListInfo list{};
    ASSERT_EQ(plugin.units->getProgramListInfo(0, &list), kResultOk);
    EXPECT_EQ(list.id, unit.programListId);
    EXPECT_EQ(list.programCount, programs);
    // Program p sits at p / (programs - 1), so the first is at 0 and the last at 1. The program
    // change parameter must show the same names as the unit's list.
    for (int p = 0; p < programs; ++p) {
        String128 name = {};
        ASSERT_EQ(plugin.units->getProgramName(list.id, p, name), kResultOk);
        EXPECT_EQ(utf8Of(name, 128), vst2->text(effGetProgramNameIndexed, p, -1));
        EXPECT_EQ(textOf(*plugin.controller, count, static_cast<double>(p) / (programs - 1)),
                  utf8Of(name, 128));
    }
    String128 name;
    EXPECT_EQ(plugin.units->getProgramName(list.id, programs, name), kInvalidArgument);
    EXPECT_EQ(plugin.units->getProgramName(list.id + 1, 0, name), kInvalidArgument);

    // A program chosen through the controller: its values, and the host told to read them.
    for (int p : {programs - 1, 3, 0}) {
        // Counted anew for each program, as the handler keeps earlier calls. The order matters: a
        // new instance is on program 0, so starting with 0 would be no change and bring no
        // restart, while last, 3, 0 changes the program each time.
        const auto before = plugin.handler.calls().size();
        ASSERT_EQ(
            plugin.controller->setParamNormalized(count, static_cast<double>(p) / (programs - 1)),
            kResultOk);
        // Puts the reference on the same program, for the comparison of values below.
        vst2->dispatch(effSetProgram, 0, p);
        const auto calls = plugin.handler.calls();
        ASSERT_EQ(calls.size(), before + 1) << "one restart";
        EXPECT_EQ(calls.back().call, Vst3ComponentHandler::Call::restart);
        // For a restart the handler's record carries the restart flags in its id field.
        EXPECT_EQ(calls.back().id, static_cast<ParamID>(kParamValuesChanged));
        EXPECT_EQ(plugin.controller->getParamNormalized(count),
                  static_cast<double>(p) / (programs - 1));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(plugin.controller->getParamNormalized(i),
                      normalizedOf(*plugin.controller, i, vst2->getParameter(i)))
                << "program " << p << " parameter " << i;
    }
    // The same program again is no change.
    const auto before = plugin.handler.calls().size();
    // The loop ended on program 0, which 0.0 selects again.
    plugin.controller->setParamNormalized(count, 0.0);
    EXPECT_EQ(plugin.handler.calls().size(), before);
    // Through processing: the program's values, and the values that come with it after it.
    plugin.start();
    // Parameter 0 comes with the program in one block. The program has to be applied first, or its
    // own value would overwrite the 0.125. That number is exact as a float, so it reads back
    // equal.
    ASSERT_EQ(plugin.flush({{static_cast<ParamID>(count), 0, 2.0 / (programs - 1)}, {0, 0, 0.125}}),
              kResultOk);
    vst2->dispatch(effSetProgram, 0, 2);
    EXPECT_EQ(plugin.controller->getParamNormalized(count), 2.0 / (programs - 1));
    EXPECT_EQ(plugin.controller->getParamNormalized(0), 0.125);
    // Starts at 1 because parameter 0 no longer has the program's value.
    for (int i = 1; i < count; ++i)
        EXPECT_EQ(plugin.controller->getParamNormalized(i),
                  normalizedOf(*plugin.controller, i, vst2->getParameter(i)));
}

INSTANTIATE_TEST_SUITE_P(EachPlugin, Vst3Parameters, testing::ValuesIn(kLibraries),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// The enhancer's mode, a list of three: normalised 0, 0.5 and 1 are the VST 2 values 0, 1
// and 2 both ways, and every normalised value falls in one of three equal parts.
TEST(Vst3ListParameter, MapsTheEnhancersModeExactlyBothWays) {
    // The id is also the VST 2 index, so one constant serves both sides.
    constexpr ParamID kMode = 5;
    Vst3Fixture plugin("Kiv_Spatiora");
    ASSERT_TRUE(plugin.made());
    auto vst2 = loadPlugin("Kiv_Spatiora");
    ASSERT_TRUE(vst2);
    // Points within each third and just below its upper edge. The value times 3, cut to a whole
    // number, is the mode: 0.2 gives 0, 0.34 gives 1.02 and so 1, 0.999 gives 2.997 and so 2, and
    // 1.0 is held to 2. Reading back gives mode / 2, not the number that was sent.
    const struct {
        ParamValue normalized;
        float vst2Value;
        ParamValue readBack;
    } cases[] = {
        {0.0, 0.0f, 0.0},  {0.2, 0.0f, 0.0},   {1.0 / 3 - 1e-9, 0.0f, 0.0},
        {0.34, 1.0f, 0.5}, {0.5, 1.0f, 0.5},   {2.0 / 3 - 1e-9, 1.0f, 0.5},
        {0.67, 2.0f, 1.0}, {0.999, 2.0f, 1.0}, {1.0, 2.0f, 1.0},
    };
    plugin.start();
    for (const auto& c : cases) {
        // From the host to the effect, through the controller and through processing.
        ASSERT_EQ(plugin.controller->setParamNormalized(kMode, c.normalized), kResultOk);
        EXPECT_EQ(plugin.controller->getParamNormalized(kMode), c.readBack) << c.normalized;
        // Back to 0 first, so a value read after the flush comes from processing and not from the
        // controller call above.
        ASSERT_EQ(plugin.controller->setParamNormalized(kMode, 0.0), kResultOk);
        ASSERT_EQ(plugin.flush({{kMode, 0, c.normalized}}), kResultOk);
        EXPECT_EQ(plugin.controller->getParamNormalized(kMode), c.readBack) << c.normalized;
        vst2->setParameter(kMode, c.vst2Value);
        EXPECT_EQ(textOf(*plugin.controller, kMode, c.normalized), vst2Text(*vst2, kMode));
        // The plain value is the VST 2 number 0, 1 or 2, not the normalised one.
        EXPECT_EQ(plugin.controller->normalizedParamToPlain(kMode, c.normalized), c.vst2Value);
    }
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_EQ(plugin.controller->plainParamToNormalized(kMode, mode), mode / 2.0);
    // A program with mode 2 reads as 1.
    vst2->dispatch(effSetProgram, 0, 8);
    // Makes sure that program 8 does have mode 2; with another mode the check below would test
    // nothing of the scaling.
    ASSERT_EQ(vst2->getParameter(kMode), 2.0f);
    // Id 6 is the program change after parameters 0 to 5, and 8 / 31 is program 8 of 32.
    plugin.controller->setParamNormalized(6, 8.0 / 31);
    EXPECT_EQ(plugin.controller->getParamNormalized(kMode), 1.0);
}

// Turns the value of every step into its text and looks that text up again. Ids 3, 5 and 6 are a
// switch, the mode list and the program change, so one, two and 31 steps are covered.
TEST(Vst3ListParameter, FindsTheValuesOfDiscreteParametersByTheirTexts) {
    Vst3Fixture plugin("Kiv_Spatiora");
    ASSERT_TRUE(plugin.made());
    for (ParamID id : {3u, 5u, 6u}) {
        ParameterInfo info{};
        ASSERT_EQ(plugin.controller->getParameterInfo(static_cast<int32>(id), &info), kResultOk);
        for (int step = 0; step <= info.stepCount; ++step) {
            const double value = static_cast<double>(step) / info.stepCount;
            String128 text = {};
            ASSERT_EQ(plugin.controller->getParamStringByValue(id, value, text), kResultOk);
            ParamValue found = -1.0;
            ASSERT_EQ(plugin.controller->getParamValueByString(id, text, &found), kResultOk)
                << utf8Of(text, 128);
            // Steps with the same text are found as the first of them.
            String128 again = {};
            plugin.controller->getParamStringByValue(id, found, again);
            EXPECT_EQ(utf8Of(again, 128), utf8Of(text, 128));
        }
    }
    String128 text = {};
    copyText(text, "no such text");
    // A failed search must leave the caller's value alone, which the check after the two lookups
    // confirms.
    ParamValue found = 0.25;
    EXPECT_EQ(plugin.controller->getParamValueByString(5, text, &found), kResultFalse);
    EXPECT_EQ(plugin.controller->getParamValueByString(0, text, &found), kResultFalse)
        << "continuous: no way back from the texts";
    EXPECT_EQ(found, 0.25);
    EXPECT_EQ(plugin.controller->getParamValueByString(0, nullptr, &found), kInvalidArgument);
}

TEST(Vst3ParameterValues, FromTheHostAreHeldToTheRangeAndNaNIsRefused) {
    Vst3Fixture plugin("Kiv_Balvetta");
    ASSERT_TRUE(plugin.made());
    // Refused outright, so the value stays at the default of 0.5. Infinity aside, numbers out of
    // range are treated differently below: they are accepted and held to the nearer end.
    EXPECT_EQ(plugin.controller->setParamNormalized(0, std::nan("")), kInvalidArgument);
    EXPECT_EQ(plugin.controller->getParamNormalized(0), 0.5);
    EXPECT_EQ(plugin.controller->setParamNormalized(0, 1.5), kResultOk);
    EXPECT_EQ(plugin.controller->getParamNormalized(0), 1.0);
    EXPECT_EQ(plugin.controller->setParamNormalized(0, -2.0), kResultOk);
    EXPECT_EQ(plugin.controller->getParamNormalized(0), 0.0);
    // An unknown id is refused when set, and reads as 0.0 since the getter has no way to report an
    // error.
    EXPECT_EQ(plugin.controller->setParamNormalized(99, 0.5), kInvalidArgument);
    EXPECT_EQ(plugin.controller->getParamNormalized(99), 0.0);
    // Exactly the VST 2 value: a float, unchanged.
    EXPECT_EQ(plugin.controller->setParamNormalized(0, 0.1), kResultOk);
    // The value is kept as a float, and 0.1f widened to double is about 0.1000000015. A comparison
    // with the double 0.1 would fail.
    EXPECT_EQ(plugin.controller->getParamNormalized(0), static_cast<double>(0.1f));
    // Through processing: NaN points are left out, the last point of a queue counts.
    plugin.start();
    // Parameter 1 keeps its 0.5 while parameter 2 moves, so a NaN drops its own point and not the
    // block. Parameter 2 ends on the 0.75 of its later point, even though the block has no frames
    // and offset 100 lies past its end.
    ASSERT_EQ(plugin.flush({{1, 0, std::nan("")}, {2, 0, 0.25}, {2, 100, 0.75}}), kResultOk);
    EXPECT_EQ(plugin.controller->getParamNormalized(1), 0.5);
    EXPECT_EQ(plugin.controller->getParamNormalized(2), 0.75);
}

}  // namespace
