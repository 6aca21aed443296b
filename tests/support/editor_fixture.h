// An editor opened in process on the headless window, driven as a person would, with its
// views found by their place in the editor's drawing order.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kit/bitmap_resources.h"
#include "kit/vstgui.h"
#include "tools/snapshot/editor_session.h"

// A host's audio thread: mono blocks through processReplacing, and after each block the
// automation a test gives (also on the audio thread), until the object goes.
class MonoAudioThread {
  public:
    typedef std::function<void(AEffect* effect, int block)> Automation;
    MonoAudioThread(AEffect* effect, Automation automation)
        : thread([this, effect, automation] {
              std::vector<float> left(128), right(128), outLeft(128), outRight(128);
              float* in[2] = {left.data(), right.data()};
              float* out[2] = {outLeft.data(), outRight.data()};
              for (int i = 0; i < 128; ++i) left[i] = right[i] = 0.5f * std::sin(i * 0.2f);
              for (int block = 0; !stop; ++block) {
                  effect->processReplacing(effect, in, out, 128);
                  automation(effect, block);
              }
          }) {}
    ~MonoAudioThread() {
        stop = true;
        thread.join();
    }

  private:
    std::atomic<bool> stop{false};
    std::thread thread;
};

template <class Effect>
class EditorFixture : public testing::Test {
  protected:
    // firstView: the number the tests give the editor's first view (0 or 1).
    EditorFixture(const ResourceModule& bitmaps, InProcessHost::CreateEffect create, int firstView)
        : bitmapsSelected((setResourceModule(&bitmaps), true)),
          host(create),
          firstViewNumber(firstView) {}

    Effect& effect() { return static_cast<Effect&>(host.effect()); }
    void open() { session = std::make_unique<EditorSession>(host); }
    void close() { session.reset(); }

    template <class View>
    View* view(int number) {
        View* found = dynamic_cast<View*>(session->frame().getView(number - firstViewNumber));
        EXPECT_NE(found, nullptr) << "view " << number;
        return found;
    }
    float valueOf(int number) { return view<CControl>(number)->getValue(); }
    std::string textOf(int number) {
        char text[256];
        view<CParamDisplay>(number)->getText(text);
        return text;
    }
    CPoint centreOf(int number) {
        const CRect rect = view<CView>(number)->getViewSize();
        return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // Grabs a slider's handle in the middle and drags it to x in steps.
    void dragSlider(int number, long x, long buttons = kLButton, int steps = 12) {
        auto* slider = view<CHorizontalSlider>(number);
        const CRect handle = slider->handleRect(slider->getValue());
        const CPoint from((handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2);
        session->window().drag(
            from, buttons, HeadlessWindow::straightPath(from, CPoint(x, from.v), steps, buttons));
    }
    void click(const CPoint& where, long buttons = kLButton) {
        session->window().click(where, buttons);
    }
    // Runs blocks of 256 frames of a signal through the effect.
    void play(int blocks, float (*left)(int), float (*right)(int)) {
        std::vector<float> l(256 * blocks), r(256 * blocks);
        for (int i = 0; i < 256 * blocks; ++i) {
            l[i] = left(frame + i);
            r[i] = right(frame + i);
        }
        frame += 256 * blocks;
        host.process(l, r, 256);
    }

    // Opens and closes the editor `times` times while audio runs (see MonoAudioThread);
    // answers in how many of the opens the meter came to `value` from the audio thread.
    int opensThatShowTheMeterAt(int meterView, float value, int times) {
        int shown = 0;
        for (int i = 0; i < times; ++i) {
            open();
            auto* meter = view<CVuMeter>(meterView);
            for (int turn = 0; turn < 1000000 && meter->getValue() != value; ++turn)
                std::this_thread::yield();
            if (meter->getValue() == value) ++shown;
            session->idle();
            close();
        }
        return shown;
    }

    // The library's bitmaps, selected before the editor loads its background.
    const bool bitmapsSelected;
    InProcessHost host;
    std::unique_ptr<EditorSession> session;
    int frame = 0;

  private:
    const int firstViewNumber;
};
