// Every plug-in's editor pixel for pixel against committed pictures: as opened, with the
// about panel shown, and in states of its own (a program change from the host, parameter
// changes and audio lighting the meters).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "tests/kit/golden_image.h"
#include "tests/plugins/pack_plugins.h"
#include "tests/support/plugin_editor.h"

namespace {

float mono(int i) {
    return 0.4f * std::sin(i * 0.031f);
}
float leftHeavy(int i) {
    return mono(i) + 0.25f * std::sin(i * 0.0117f);
}

struct GoldenCase {
    const char* name;  // the picture's name
    const Plugin* plugin;
    const char* folder;  // the tests' folder of the plug-in, whose golden/ holds it
    // What is done to the editor before the picture is taken; it opens it itself.
    std::function<void(PluginEditor&)> steps;
};

void opened(PluginEditor& editor) {
    editor.open();
}

void aboutShown(PluginEditor& editor) {
    editor.open();
    editor.click(editor.centreOf(editor.aboutRow()));
}

// Mono audio in blocks of four, each followed by an editor idle, as a host plays it.
void monoAudio(PluginEditor& editor) {
    editor.host.dispatch(effMainsChanged, 0, 1);
    editor.open();
    for (int i = 0; i < 20; ++i) {
        editor.play(4, mono, mono);
        editor.idle();
    }
    EXPECT_EQ(editor.valueOf(layoutRowOf(editor.layout(), LayoutKind::kMeter, 0)), 1.0f);
}

const GoldenCase goldenCases[] = {
    {"balvetta_factory", &balvettaPlugin, "controller", opened},
    {"balvetta_about", &balvettaPlugin, "controller", aboutShown},
    {"balvetta_playing", &balvettaPlugin, "controller",
     [](PluginEditor& editor) {
         editor.host.dispatch(effMainsChanged, 0, 1);
         editor.open();
         editor.dragSlider(layoutRowOf(editor.layout(), LayoutKind::kSlider, 0), 100);  // width
         editor.click(CPoint(212, 254));                                                // swap
         editor.host.effect().setParameter(1, 0.75f);                                   // gain
         editor.host.effect().setParameter(2, 0.3f);                                    // balance
         editor.host.effect().setParameter(7, 1.0f);  // invert left
         for (int i = 0; i < 20; ++i) {
             editor.play(4, leftHeavy, mono);
             editor.idle();
         }
         for (int meter : {0, 1})
             EXPECT_NE(editor.valueOf(layoutRowOf(editor.layout(), LayoutKind::kMeter, meter)),
                       0.5f);
     }},
    {"spatiora_factory", &spatioraPlugin, "enhancer", opened},
    {"spatiora_about", &spatioraPlugin, "enhancer", aboutShown},
    {"spatiora_room_space_1", &spatioraPlugin, "enhancer",
     [](PluginEditor& editor) {
         editor.open();
         editor.host.dispatch(effSetProgram, 0, 8);  // "room space 1": MODE 3, emphasis 50%
         editor.idle();
     }},
    {"spatiora_mono_audio", &spatioraPlugin, "enhancer", monoAudio},
    {"dualmira_factory", &dualmiraPlugin, "msstereo", opened},
    {"dualmira_about", &dualmiraPlugin, "msstereo", aboutShown},
    {"dualmira_mono", &dualmiraPlugin, "msstereo",
     [](PluginEditor& editor) {
         editor.host.dispatch(effSetProgram, 0, 14);  // "guitar 3": width 100%
         editor.open();
         editor.host.dispatch(effSetProgram, 0, 0);  // "mono": the width handle to the right end
         editor.idle();
     }},
    {"dualmira_mono_audio", &dualmiraPlugin, "msstereo", monoAudio},
};

class PluginEditorGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(PluginEditorGolden, LooksAsCommitted) {
    const GoldenCase& c = GetParam();
    PluginEditor editor(*c.plugin);
    c.steps(editor);
    const std::string golden =
        std::string(KIV_SOURCE_DIR) + "/tests/" + c.folder + "/golden/" + c.name + ".png";
    EXPECT_TRUE(matchesGolden(editor.session->screen(), golden));
}

INSTANTIATE_TEST_SUITE_P(Pack, PluginEditorGolden, testing::ValuesIn(goldenCases),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
