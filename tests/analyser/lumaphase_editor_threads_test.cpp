// The audio thread hands traces, bars, readouts and label colours over (and the automatic
// level moves the level slider from there) while the editor thread opens, idles and
// closes the editor: nothing of a closed editor is touched.
#include <atomic>
#include <cmath>
#include <thread>

#include "tests/analyser/lumaphase_editor_fixture.h"

namespace {

TEST_F(LumaphaseEditorTest, TheViewsAreFedWhileTheEditorOpensAndCloses) {
    host.effect().setParameter(kAuto, 1.0f);  // processing sets the level every block
    AEffect* e = host.effect().getAeffect();
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> left(128), right(128), outLeft(128), outRight(128);
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        for (int i = 0; i < 128; ++i) {
            left[i] = 1.5f * std::sin(i * 0.2f);  // beyond full scale: label 1 turns red
            right[i] = 0.5f * std::sin(i * 0.3f);
        }
        for (int block = 0; !stop; ++block) {
            e->processReplacing(e, in, out, 128);
            // Hold switched on and off from the audio thread clears the open editor's traces.
            e->setParameter(e, kHold, (block & 7) ? 0.0f : 1.0f);
        }
    });
    const long views = CView::instances();
    int handedOver = 0;
    for (int i = 0; i < 100; ++i) {
        open();
        // Once a block's trace has been handed over, the goniometer's value has changed.
        // The editor idles meanwhile, as hosts do: in hold mode the view takes the next
        // trace only after it has drawn.
        const float opened = screen().getValue();
        for (int turn = 0; turn < 100000 && screen().getValue() == opened; ++turn) {
            idle();
            std::this_thread::yield();
        }
        if (screen().getValue() != opened) ++handedOver;
        idle();
        close();
    }
    stop = true;
    audio.join();
    EXPECT_EQ(handedOver, 100);
    EXPECT_EQ(CView::instances(), views);
}

}  // namespace
