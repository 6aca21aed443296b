// A plug-in's editor opened in process on the headless window and driven as a person
// would: the plug-in's record gives its effect, bitmaps and layout, and views are found by
// their row in the layout (the about panel comes after the last row).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frame/about_view.h"
#include "frame/plugin.h"
#include "kit/vstgui.h"
#include "tools/snapshot/editor_session.h"

class PluginEditor {
  public:
    explicit PluginEditor(const Plugin& plugin,
                          const InProcessHostAnswers& answers = InProcessHostAnswers());

    const Plugin& plugin() const { return *record; }
    const EditorLayout& layout() const { return *record->layout; }
    int aboutRow() const { return layout().viewCount; }

    void open() { session = std::make_unique<EditorSession>(host); }
    void close() { session.reset(); }
    void idle() { session->idle(); }

    template <class View>
    View* view(int row) {
        View* found = dynamic_cast<View*>(session->frame().getView(row));
        EXPECT_NE(found, nullptr) << "row " << row;
        return found;
    }
    float valueOf(int row) { return view<CControl>(row)->getValue(); }
    std::string textOf(int row);
    CPoint centreOf(int row);
    // Grabs a slider's handle in the middle and drags it to where along its travel (x of a
    // horizontal slider, y of a vertical one) in steps.
    void dragSlider(int row, long where, long buttons = kLButton, int steps = 12);
    void click(const CPoint& where, long buttons = kLButton) {
        session->window().click(where, buttons);
    }
    // Runs blocks of 256 frames of a signal through the effect.
    void play(int blocks, float (*left)(int), float (*right)(int));

    // Opens and closes the editor `times` times while audio runs on another thread;
    // answers in how many of the opens the meter of the row came to value from the audio
    // thread.
    int opensThatShowTheMeterAt(int row, float value, int times);

    // The rows of a kind, in drawing order.
    std::vector<int> rowsOf(LayoutKind kind) const;

    InProcessHost host;
    std::unique_ptr<EditorSession> session;
    int frame = 0;

  private:
    const Plugin* record;
};

// A bitmap of the library whose bitmaps are selected, held while the object lives.
class LibraryBitmap {
  public:
    explicit LibraryBitmap(long id) : bitmap(new CBitmap(id)) {}
    ~LibraryBitmap() { bitmap->forget(); }
    LibraryBitmap(const LibraryBitmap&) = delete;
    LibraryBitmap& operator=(const LibraryBitmap&) = delete;

    const CBitmap* operator->() const { return bitmap; }
    uint32_t pixel(long x, long y) const { return bitmap->getPixels().pixel(x, y); }

  private:
    CBitmap* bitmap;
};

// A host's audio thread: mono blocks through processReplacing, and after each block the
// automation a test gives (also on the audio thread), until the object goes.
class MonoAudioThread {
  public:
    typedef std::function<void(AEffect* effect, int block)> Automation;
    MonoAudioThread(AEffect* effect, Automation automation);
    ~MonoAudioThread();

  private:
    std::atomic<bool> stop{false};
    std::thread thread;
};
