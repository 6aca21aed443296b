// The audio thread hands meter values over (and automation sets parameters there) while
// the editor thread opens, idles and closes the editor: nothing of a closed editor is
// touched. Run under ThreadSanitizer by scripts/test.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/plugins/pack_plugins.h"
#include "tests/support/plugin_editor.h"

namespace {

class MeterHandOver : public testing::TestWithParam<const Plugin*>, public PluginEditor {
  protected:
    MeterHandOver() : PluginEditor(*GetParam()) {}
};

// The parameter of the layout's switch with the caption, or -1.
int switchOf(const EditorLayout& layout, const char* caption) {
    for (int row = 0; row < layout.viewCount; ++row) {
        const LayoutView& view = layout.views[row];
        if (view.kind == LayoutKind::kButton && std::strcmp(view.caption, caption) == 0)
            return view.index;
    }
    return -1;
}

TEST_P(MeterHandOver, TheMeterIsHandedOverWhileTheEditorOpensAndCloses) {
    // Processing off: mono audio comes out mono, and the meter stands at M once a block
    // has been handed over.
    const int process = switchOf(layout(), "PROCESS");
    ASSERT_GE(process, 0);
    host.effect().setParameter(process, 0.0f);
    host.dispatch(effMainsChanged, 0, 1);
    const int slider = layout().views[rowsOf(LayoutKind::kSlider).front()].index;
    const long views = CView::instances();
    {
        // Automation arriving on the audio thread reaches the open editor's controls.
        MonoAudioThread audio(host.effect().getAeffect(), [slider](AEffect* e, int block) {
            e->setParameter(e, slider, (block % 100) / 100.0f);
        });
        EXPECT_EQ(opensThatShowTheMeterAt(layoutRowOf(layout(), LayoutKind::kMeter, 0), 1.0f, 200),
                  200);
    }
    EXPECT_EQ(CView::instances(), views);
}

const Plugin* const meterPlugins[] = {&spatioraPlugin, &balvettaPlugin, &dualmiraPlugin};

INSTANTIATE_TEST_SUITE_P(Pack, MeterHandOver, testing::ValuesIn(meterPlugins),
                         libraryOf<testing::TestParamInfo<const Plugin*>>);

}  // namespace
