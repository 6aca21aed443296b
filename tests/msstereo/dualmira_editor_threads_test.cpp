// The audio thread hands meter values over (and automation sets parameters there) while
// the editor thread opens, idles and closes the editor: nothing of a closed editor is
// touched.
#include <atomic>
#include <cmath>
#include <thread>

#include "tests/msstereo/dualmira_editor_fixture.h"

namespace {

TEST_F(DualmiraEditorTest, TheMeterIsHandedOverWhileTheEditorOpensAndCloses) {
    host.dispatch(effMainsChanged, 0, 1);
    AEffect* e = host.effect().getAeffect();
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> left(128), right(128), outLeft(128), outRight(128);
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        for (int i = 0; i < 128; ++i) left[i] = right[i] = 0.5f * std::sin(i * 0.2f);
        for (int block = 0; !stop; ++block) {
            e->processReplacing(e, in, out, 128);
            // Automation on the audio thread reaches the open editor's controls; without
            // processing the output stays mono.
            e->setParameter(e, kEmphasis, (block % 100) / 100.0f);
        }
    });
    host.effect().setParameter(kProcess, 0.0f);
    const long views = CView::instances();
    int handedOver = 0;
    for (int i = 0; i < 100; ++i) {
        open();
        // No difference: once a block has been handed over, the meter stands at M.
        auto* meter = view<CVuMeter>(kDualmiraMeterRow);
        for (int turn = 0; turn < 1000000 && meter->getValue() != 1.0f; ++turn)
            std::this_thread::yield();
        if (meter->getValue() == 1.0f) ++handedOver;
        session->idle();
        close();
    }
    stop = true;
    audio.join();
    EXPECT_EQ(handedOver, 100);
    EXPECT_EQ(CView::instances(), views);
}

}  // namespace
