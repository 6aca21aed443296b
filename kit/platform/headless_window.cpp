/*
 * Stands in for a real window: it keeps the shown picture in memory and plays scripted pointer
 * input to the frame. drag queues the steps and sends the press; a view's drag loop may take steps
 * through waitForInput while the press is being handled, and drag delivers the rest. Message boxes
 * are recorded in a list shared by all windows, under a lock.
 */
#include "kit/platform/headless_window.h"

#include <mutex>

#include "kit/raster.h"

namespace {

std::mutex messageBoxLock;
std::vector<HeadlessWindow::MessageBox> messageBoxes;

}  // namespace

HeadlessWindow::HeadlessWindow(const CRect& size, PlatformEvents& frameEvents)
    : events(frameEvents), shown(size.width(), size.height()) {}

void HeadlessWindow::present(const PixelSurface& picture, const CRect& area) {
    // Source and destination start at the same point, so the area keeps its place.
    copyPixels(shown, shown.bounds(), area, picture, CPoint(area.left, area.top));
}

void HeadlessWindow::processPendingEvents() {
    if (exposePending) expose();
}

void HeadlessWindow::expose() {
    // Cleared before the paint, so that a nested processPendingEvents does not expose again.
    exposePending = false;
    events.onPaint(shown.bounds());
}

void HeadlessWindow::waitForInput() {
    if (pending.empty()) {
        // Nothing more will come: the person has let go.
        if (pointer.buttons) apply(PointerStep{pointer.where, 0});
        return;
    }
    const PointerStep step = pending.front();
    // Taken off the queue before it is applied, because the event handler may come back here for
    // the next step.
    pending.pop_front();
    apply(step);
}

void HeadlessWindow::apply(const PointerStep& step) {
    // Buttons held before but not now: going from 3 to 1 releases 2. A step that releases
    // something is reported as a release, not as a move.
    const long released = pointer.buttons & ~step.buttons;
    // Stored before the event goes out, so the pointer state is already the new one while it is
    // handled.
    pointer = step;
    if (released)
        events.onMouseUp(step.where, released);
    else
        events.onMouseMove(step.where, step.buttons);
}

void HeadlessWindow::click(const CPoint& where, long buttons) {
    drag(where, buttons, {});
}

void HeadlessWindow::drag(const CPoint& from, long buttons, const std::vector<PointerStep>& steps) {
    pending.assign(steps.begin(), steps.end());
    // Adds a release where the path ends if the script leaves a button held, so that a loop
    // waiting for the release can finish.
    if (steps.empty() || steps.back().buttons)
        pending.push_back(PointerStep{steps.empty() ? from : steps.back().where, 0});
    // The queue and the pointer must be ready before the press, since the view may read both while
    // handling it.
    pointer = PointerStep{from, buttons};
    events.onMouseDown(from, buttons);
    // What the view did not read in its own loop arrives afterwards.
    while (!pending.empty()) waitForInput();
}

std::vector<HeadlessWindow::PointerStep> HeadlessWindow::straightPath(const CPoint& from,
                                                                      const CPoint& to, int count,
                                                                      long buttons) {
    std::vector<PointerStep> steps;
    // Leaves out the start and ends exactly on to: from 0 to 10 in 4 steps gives 2, 5, 7, 10.
    for (int i = 1; i <= count; ++i)
        steps.push_back(PointerStep{
            CPoint(from.h + (to.h - from.h) * i / count, from.v + (to.v - from.v) * i / count),
            buttons});
    return steps;
}

void HeadlessWindow::recordMessageBox(const char* text, const char* caption) {
    std::lock_guard<std::mutex> hold(messageBoxLock);
    messageBoxes.push_back(MessageBox{text ? text : "", caption ? caption : ""});
}

std::vector<HeadlessWindow::MessageBox> HeadlessWindow::takeMessageBoxes() {
    std::lock_guard<std::mutex> hold(messageBoxLock);
    std::vector<MessageBox> taken;
    // Swapping empties the shared list, so each message is handed out once.
    taken.swap(messageBoxes);
    return taken;
}
