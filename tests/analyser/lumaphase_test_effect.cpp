/*
 * Implements the recording views and the ready-made open analyser that the analyser tests share.
 * The effect calls the fake screen, meters, readouts and labels, and each appends an entry to the
 * one list in RecordingViews, so the order of calls across views is kept. Tests then query that
 * list by operation name.
 */
#include "tests/analyser/lumaphase_test_effect.h"

#include <cmath>

#include "tests/support/test_host.h"

RecordingViews::RecordingViews() {
    screen.log = this;
    for (int i = 0; i < kMeters; ++i) {
        const std::string number = std::to_string(i + 1);
        // Every view points back to this object, so a copied RecordingViews would go on logging
        // into the original.
        meters[i].log = readouts[i].log = labels[i].log = this;
        meters[i].name = "meter" + number;
        readouts[i].name = "readout" + number;
        labels[i].name = "label" + number;
    }
}

std::vector<std::string> RecordingViews::operations() const {
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call.operation);
    return names;
}

std::vector<ViewCall> RecordingViews::callsTo(const std::string& operation) const {
    std::vector<ViewCall> found;
    for (const auto& call : calls)
        if (call.operation == operation) found.push_back(call);
    return found;
}

float RecordingViews::last(const std::string& operation) const {
    for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        if (call->operation == operation) return call->value;
    // NaN equals nothing, itself included, so an exact check on a call that was not made fails.
    return NAN;
}

void RecordingViews::Screen::setPoints(const TracePoint* points, int count) {
    ViewCall call{"goniometer.setPoints"};
    // Only the address is kept. The points are read as they stand when the test looks, which may
    // be after a later block has written to the same buffer.
    call.points = points;
    call.count = count;
    log->calls.push_back(call);
}
void RecordingViews::Screen::setHoldMode(float value) {
    log->calls.push_back({"goniometer.setHoldMode", value});
}
void RecordingViews::Screen::setValue(float value) {
    log->calls.push_back({"goniometer.setValue", value});
}
void RecordingViews::Screen::clearOnNextDraw() {
    log->calls.push_back({"goniometer.clearOnNextDraw"});
}
void RecordingViews::Meter::setPeak(float value) {
    log->calls.push_back({name + ".setPeak", value});
}
void RecordingViews::Meter::setHold(float value) {
    log->calls.push_back({name + ".setHold", value});
}
void RecordingViews::Meter::setValue(float value) {
    log->calls.push_back({name + ".setValue", value});
}
void RecordingViews::Meter::reset() {
    log->calls.push_back({name + ".reset"});
}
void RecordingViews::Readout::setValue(float value) {
    log->calls.push_back({name + ".setValue", value});
}
void RecordingViews::Label::setFontColor(ViewColour colour) {
    ViewCall call{name + ".setFontColor"};
    call.colour = colour;
    log->calls.push_back(call);
}

OpenAnalyser::OpenAnalyser(VstIntPtr outputLatency, VstIntPtr blockSize)
    : effect(hostAnswering(outputLatency, blockSize)) {
    new AEffEditor(&effect);  // the effect owns its editor
    effect.setViews(&views);
    effect.editorOpen = 1;
    // Comes after the views and editorOpen are set, so the reset runs with the editor in place;
    // the calls it makes are dropped on the next line.
    effect.suspend();
    views.calls.clear();
}

void OpenAnalyser::feed(float left, float right, int blocks, VstInt32 frames) {
    StereoBuffer in(frames), out(frames);
    std::fill(in.left.begin(), in.left.end(), left);
    std::fill(in.right.begin(), in.right.end(), right);
    // The same input goes in each time, and processReplacing overwrites the output, so nothing
    // builds up from block to block.
    for (int b = 0; b < blocks; ++b) effect.processReplacing(in.channels(), out.channels(), frames);
}
