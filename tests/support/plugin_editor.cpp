/*
 * Drives a plug-in's editor by layout row: the row finds the view, the view's rectangle gives the
 * points to press, and the session's headless window takes the mouse events. Whatever reaches a
 * view or the window needs open() first, as it goes through the session. MonoAudioThread runs an
 * effect's audio on a second thread, from its construction to its destruction.
 */
#include "tests/support/plugin_editor.h"

#include <cmath>

namespace {

// The library's bitmaps are selected before its effect makes its editor.
InProcessHost::CreateEffect selectingBitmaps(const Plugin& plugin) {
    setResourceModule(plugin.bitmaps);
    return plugin.create;
}

}  // namespace

// The bitmaps are selected while host's argument is evaluated, so before host is constructed. Only
// the record's address is kept: the plug-in must outlive this object.
PluginEditor::PluginEditor(const Plugin& plugin, const InProcessHostAnswers& answers)
    : host(selectingBitmaps(plugin), answers), record(&plugin) {}

std::string PluginEditor::textOf(int row) {
    char text[256];
    view<CParamDisplay>(row)->getText(text);
    return text;
}

CPoint PluginEditor::centreOf(int row) {
    const CRect rect = view<CView>(row)->getViewSize();
    return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void PluginEditor::dragSlider(int row, long where, long buttons, int steps) {
    auto* slider = view<CSlider>(row);
    const CRect handle = slider->handleRect(slider->getValue());
    const CPoint from((handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2);
    const bool vertical = layout().views[row].kind == LayoutKind::kVerticalSlider;
    // Only the coordinate along the travel changes; the other stays at the handle's middle, so the
    // path is straight along the slider.
    const CPoint to = vertical ? CPoint(from.h, where) : CPoint(where, from.v);
    session->window().drag(from, buttons, HeadlessWindow::straightPath(from, to, steps, buttons));
}

void PluginEditor::play(int blocks, float (*left)(int), float (*right)(int)) {
    std::vector<float> l(256 * blocks), r(256 * blocks);
    for (int i = 0; i < 256 * blocks; ++i) {
        l[i] = left(frame + i);
        r[i] = right(frame + i);
    }
    // Later calls continue the signal: a first play of 2 blocks asks for frames 0 to 511, the next
    // begins at 512.
    frame += 256 * blocks;
    host.process(l, r, 256);
}

int PluginEditor::opensThatShowTheMeterAt(int row, float value, int times) {
    int shown = 0;
    for (int i = 0; i < times; ++i) {
        open();
        auto* meter = view<CVuMeter>(row);
        // The audio thread moves the meter in its own time, so this waits for exactly the value.
        // The turn limit keeps a meter that never gets there from hanging the test; that open is
        // then not counted.
        for (int turn = 0; turn < 1000000 && meter->getValue() != value; ++turn)
            std::this_thread::yield();
        if (meter->getValue() == value) ++shown;
        session->idle();
        close();
    }
    return shown;
}

std::vector<int> PluginEditor::rowsOf(LayoutKind kind) const {
    std::vector<int> rows;
    for (int row = 0; row < layout().viewCount; ++row)
        if (layout().views[row].kind == kind) rows.push_back(row);
    return rows;
}

// The thread starts within this constructor and reads stop at once, which works because stop is
// declared, and so initialised, before thread. The effect must stay alive until the destructor has
// joined.
MonoAudioThread::MonoAudioThread(AEffect* effect, Automation automation)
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

MonoAudioThread::~MonoAudioThread() {
    stop = true;
    // Waits for the block under way to finish; destroying a std::thread that is still joinable
    // would end the program.
    thread.join();
}
