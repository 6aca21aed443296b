/*
 * Passes the host's editor calls on to a frame that a derived class creates. Parameter changes and
 * opening only set updateFlag; the next idle clears it, calls update and then idles the frame.
 * Without a frame, drawing does nothing and the window queries answer null, -1 or false.
 */
#include "kit/gui_editor.h"

AEffGUIEditor::AEffGUIEditor(AudioEffect* owner) : AEffEditor(owner), rect{0, 0, 0, 0} {}

AEffGUIEditor::~AEffGUIEditor() = default;

bool AEffGUIEditor::getRect(ERect** answer) {
    *answer = &rect;
    return true;
}

bool AEffGUIEditor::open(void* parentWindow) {
    // A host that opens an open editor again gets a fresh one, not a second frame beside
    // the first (which nothing would ever close).
    if (frame) close();
    // Makes the first idle after opening call update even if no parameter has changed.
    updateFlag = true;
    return AEffEditor::open(parentWindow);
}

void AEffGUIEditor::close() {
    AEffEditor::close();
}

void AEffGUIEditor::idle() {
    if (updateFlag) {
        // Cleared before update runs, so a postUpdate from another thread in the meantime is kept
        // for the next idle.
        updateFlag = false;
        update();
    }
    if (frame) frame->idle();
}

void AEffGUIEditor::setParameter(VstInt32 index, float value) {
    (void)index;
    (void)value;
    postUpdate();
}

void AEffGUIEditor::draw(ERect* area) {
    if (!frame) return;
    if (area)
        frame->drawRect(CRect(area->left, area->top, area->right, area->bottom));
    else
        frame->redraw();
}

void* AEffGUIEditor::getWindow() const {
    PlatformWindow* window = frame ? frame->getPlatformWindow() : nullptr;
    return window ? window->nativeHandle() : nullptr;
}

int AEffGUIEditor::getEventSource() const {
    PlatformWindow* window = frame ? frame->getPlatformWindow() : nullptr;
    return window ? window->eventSource() : -1;
}

bool AEffGUIEditor::startIdleTimer(unsigned milliseconds, void (*tick)(void* context),
                                   void* context) {
    PlatformWindow* window = frame ? frame->getPlatformWindow() : nullptr;
    return window && window->startTimer(milliseconds, tick, context);
}
