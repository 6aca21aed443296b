// The audio thread hands meter values over (and automation sets the mode there) while the
// editor thread opens, idles and closes the editor: nothing of a closed editor is touched.
#include "tests/enhancer/spatiora_editor_fixture.h"

namespace {

TEST_F(SpatioraEditorTest, TheMeterIsHandedOverWhileTheEditorOpensAndCloses) {
    host.dispatch(effMainsChanged, 0, 1);
    const long views = CView::instances();
    {
        MonoAudioThread audio(host.effect().getAeffect(), [](AEffect* e, int block) {
            // Automation on the audio thread reaches the open editor's switch and caption;
            // mode 0 keeps mono audio mono.
            e->setParameter(e, kMode, (block & 1) ? 0.0f : 0.5f);
        });
        // Mono audio: once a block has been handed over, the meter stands at M.
        EXPECT_EQ(opensThatShowTheMeterAt(kSpatioraMeterRow, 1.0f, 100), 100);
    }
    EXPECT_EQ(CView::instances(), views);
}

}  // namespace
