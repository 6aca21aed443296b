// The audio thread hands meter values over (and automation sets parameters there) while
// the editor thread opens, idles and closes the editor: nothing of a closed editor is
// touched.
#include "tests/msstereo/dualmira_editor_fixture.h"

namespace {

TEST_F(DualmiraEditorTest, TheMeterIsHandedOverWhileTheEditorOpensAndCloses) {
    host.dispatch(effMainsChanged, 0, 1);
    host.effect().setParameter(kProcess, 0.0f);
    const long views = CView::instances();
    {
        MonoAudioThread audio(host.effect().getAeffect(), [](AEffect* e, int block) {
            // Automation on the audio thread reaches the open editor's controls; without
            // processing the output stays mono.
            e->setParameter(e, kEmphasis, (block % 100) / 100.0f);
        });
        // No difference: once a block has been handed over, the meter stands at M.
        EXPECT_EQ(opensThatShowTheMeterAt(kDualmiraMeterRow, 1.0f, 100), 100);
    }
    EXPECT_EQ(CView::instances(), views);
}

}  // namespace
