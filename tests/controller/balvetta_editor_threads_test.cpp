// The audio thread hands meter values over (and automation sets parameters there) while
// the editor thread opens, idles and closes the editor: nothing of a closed editor is
// touched. Run under ThreadSanitizer by scripts/test.
#include "tests/controller/balvetta_editor_fixture.h"

namespace {

TEST_F(BalvettaEditorTest, MetersAreHandedOverWhileTheEditorOpensAndCloses) {
    host.dispatch(effMainsChanged, 0, 1);
    const long views = CView::instances();
    {
        MonoAudioThread audio(host.effect().getAeffect(), [](AEffect* e, int block) {
            // Automation arriving on the audio thread reaches the open editor's controls.
            e->setParameter(e, kWidth, (block % 100) / 100.0f);
        });
        // Mono audio: once a block has been handed over, the meter stands at M.
        EXPECT_EQ(opensThatShowTheMeterAt(kMidSideMeterView, 1.0f, 200), 200);
    }
    EXPECT_EQ(CView::instances(), views);
}

}  // namespace
