/*
 * Opens the effect's editor in the host's window, idles it and hands its edits to the component.
 * Once attached has opened it, control comes back through tick: from the host's run loop on Linux,
 * elsewhere from a timer the effect starts. Edits made on the UI thread go straight to the
 * component, while those from other threads wait in one slot per parameter until the next tick.
 * The removed call, closeForGood and the destructor all end in close, which undoes the attachment
 * once.
 */
#include "formats/vst3/vst3_editor_view.h"

#include <cstring>

#include "formats/vst3/vst3_component.h"
#include "formats/vst3/vst3_factory.h"
#include "formats/vst3/vst3_references.h"

using namespace vst3;

namespace {

#ifdef _WIN32
const char* const kPlatformType = kPlatformTypeHWND;
#else
const char* const kPlatformType = kPlatformTypeX11EmbedWindowID;
#endif

}  // namespace

Vst3EditorView::Vst3EditorView(Vst3Component& owner) : component(owner) {
    // Held until the destructor's last line, so the component outlives the view even if the host
    // lets go of it first.
    component.addRef();
    for (int i = 0; i < PendingParameters::kMaxParameters; ++i) {
        waitingValue[i] = 0.0f;
        waiting[i] = false;
    }
}

Vst3EditorView::~Vst3EditorView() {
    // The order matters: close still uses the component and its effect, and viewGone must come
    // before the release, which may drop the component's last reference.
    close();
    if (frame) frame->release();
    component.viewGone(this);
    component.release();
}

tresult Vst3EditorView::queryInterface(const TUID iid, void** obj) {
    if (!obj) return kInvalidArgument;
    // Each interface base sits at its own address within the object, so the pointer must be cast
    // to the base asked for. FUnknown is answered through IPlugView, which gives one pointer for
    // the object's identity.
    void* found = nullptr;
    if (sameUid(iid, FUnknown::iid) || sameUid(iid, IPlugView::iid))
        found = static_cast<IPlugView*>(this);
#ifdef __linux__
    else if (sameUid(iid, IEventHandler::iid))
        found = static_cast<IEventHandler*>(this);
    else if (sameUid(iid, ITimerHandler::iid))
        found = static_cast<ITimerHandler*>(this);
#endif
    *obj = found;
    if (!found) return kNoInterface;
    addRef();
    return kResultOk;
}

uint32 Vst3EditorView::addRef() {
    return addReference(references);
}

uint32 Vst3EditorView::release() {
    const uint32 left = dropReference(references);
    // After this the object is gone, so the count returned is the local copy.
    if (left == 0) delete this;
    return left;
}

tresult Vst3EditorView::isPlatformTypeSupported(FIDString type) {
    if (!type) return kInvalidArgument;
    return std::strcmp(type, kPlatformType) == 0 ? kResultTrue : kResultFalse;
}

tresult Vst3EditorView::attached(void* parent, FIDString type) {
    if (!parent || !type) return kInvalidArgument;
    if (isPlatformTypeSupported(type) != kResultTrue) return kResultFalse;
    EffectInstance* effect = component.effect();
    // Refuses a second attachment while open, any attachment after closeForGood, and one made
    // while the component has no effect.
    if (open || gone || !effect) return kResultFalse;
    if (!effect->openEditor(parent)) return kResultFalse;
    open = true;
    // The attaching thread counts as the UI thread. It is recorded before the listener is set,
    // because parameterEdited compares against it.
    uiThread = std::this_thread::get_id();
    effect->setEditListener(this);
#ifdef __linux__
    findRunLoop();
    registerWithRunLoop();
#else
    effect->startEditorTimer(
        kIdleMilliseconds, [](void* view) { static_cast<Vst3EditorView*>(view)->tick(); }, this);
#endif
    return kResultOk;
}

tresult Vst3EditorView::removed() {
    if (!open) return kResultFalse;
    close();
    return kResultOk;
}

void Vst3EditorView::close() {
    if (!open) return;
    // Cleared first, so that a tick or a second close arriving during the steps below returns at
    // once.
    open = false;
#ifdef __linux__
    // Unregistering needs the run loop, so its reference is dropped afterwards; the null pointer
    // makes a later attachment look for a loop again.
    unregisterFromRunLoop();
    if (runLoop) runLoop->release();
    runLoop = nullptr;
#endif
    // No tick will follow to end gestures still open, so they end here, before the editor closes.
    component.endEditorGestures();
    if (EffectInstance* effect = component.effect()) {
        effect->setEditListener(nullptr);
        effect->closeEditor();
    }
}

void Vst3EditorView::closeForGood() {
    close();
    // After removed the view can be attached again; this flag makes attached and getSize refuse
    // from now on.
    gone = true;
}

tresult Vst3EditorView::onWheel(float distance) {
    (void)distance;
    return kResultFalse;
}

tresult Vst3EditorView::onKeyDown(char16 key, int16 keyCode, int16 modifiers) {
    (void)key, (void)keyCode, (void)modifiers;
    return kResultFalse;
}

tresult Vst3EditorView::onKeyUp(char16 key, int16 keyCode, int16 modifiers) {
    (void)key, (void)keyCode, (void)modifiers;
    return kResultFalse;
}

tresult Vst3EditorView::getSize(ViewRect* size) {
    if (!size) return kInvalidArgument;
    EffectInstance* effect = component.effect();
    int width = 0, height = 0;
    // An open editor is not required, so a host can ask for the size before it attaches the view.
    if (gone || !effect || !effect->editorSize(width, height)) return kResultFalse;
    *size = {0, 0, width, height};
    return kResultOk;
}

tresult Vst3EditorView::onSize(ViewRect* newSize) {
    // The editor keeps its one size whatever the host's window does.
    return newSize ? kResultOk : kInvalidArgument;
}

tresult Vst3EditorView::onFocus(TBool state) {
    (void)state;
    return kResultOk;
}

tresult Vst3EditorView::setFrame(IPlugFrame* newFrame) {
    if (newFrame == frame) return kResultOk;
    // The new frame is referenced before the old one is released; null simply drops the old one.
    if (newFrame) newFrame->addRef();
    if (frame) frame->release();
    frame = newFrame;
#ifdef __linux__
    // A host may attach the view before it gives the frame with the run loop.
    if (open && !registered) {
        // If no loop is found, registered stays false and the next new frame tries again.
        findRunLoop();
        registerWithRunLoop();
    }
#endif
    return kResultOk;
}

tresult Vst3EditorView::checkSizeConstraint(ViewRect* rect) {
    if (!rect) return kInvalidArgument;
    ViewRect size{};
    if (getSize(&size) != kResultOk) return kResultFalse;
    // The top left corner stays and the far edges move: with an editor of 400 by 300, a rect at
    // left 10, top 20 gets right 410, bottom 320.
    rect->right = rect->left + size.width();
    rect->bottom = rect->top + size.height();
    return kResultTrue;
}

void Vst3EditorView::parameterEdited(int index, float value) {
    // The index picks a slot in the fixed arrays, so anything outside them is dropped.
    if (index < 0 || index >= PendingParameters::kMaxParameters) return;
    if (std::this_thread::get_id() == uiThread) {
        component.editorEdited(index, value);
        return;
    }
    // The host takes edits on its UI thread only: the next idle passes this one on.
    waitingValue[index].store(value, std::memory_order_relaxed);
    // The flag is released after the value is stored, so a tick that sees the flag also sees that
    // value or a newer one. A slot keeps the latest only: 0.2 then 0.5 before a tick reaches the
    // component once, as 0.5.
    waiting[index].store(true, std::memory_order_release);
}

void Vst3EditorView::tick() {
    if (!open) return;
    // The flag is cleared before the value is read. An edit landing between the two sets it again,
    // so at worst a value is passed on twice, but the last is not lost.
    for (int i = 0; i < PendingParameters::kMaxParameters; ++i)
        if (waiting[i].exchange(false, std::memory_order_acquire))
            component.editorEdited(i, waitingValue[i].load(std::memory_order_relaxed));
    if (EffectInstance* effect = component.effect()) effect->idleEditor();
    // The edits of this idle (a click, or a whole drag) make one gesture each.
    component.endEditorGestures();
}

#ifdef __linux__
void Vst3EditorView::onFDIsSet(int fd) {
    (void)fd;
    // Events run the same tick as the timer, so input need not wait out the idle interval.
    tick();
}

void Vst3EditorView::onTimer() {
    tick();
}

void Vst3EditorView::findRunLoop() {
    if (runLoop) return;
    void* found = nullptr;
    // A successful query brings a reference, which close releases; the same holds for the
    // context's answer below.
    if (frame && frame->queryInterface(IRunLoop::iid.bytes, &found) == kResultOk && found) {
        runLoop = static_cast<IRunLoop*>(found);
        return;
    }
    FUnknown* context = vst3FactoryHostContext();
    if (context && context->queryInterface(IRunLoop::iid.bytes, &found) == kResultOk && found)
        runLoop = static_cast<IRunLoop*>(found);
}

void Vst3EditorView::registerWithRunLoop() {
    if (!open || registered || !runLoop) return;
    EffectInstance* effect = component.effect();
    // A negative source means there is nothing to watch, and the timer alone idles the editor.
    const int events = effect ? effect->editorEventSource() : -1;
    watchingEvents = events >= 0 && runLoop->registerEventHandler(static_cast<IEventHandler*>(this),
                                                                  events) == kResultOk;
    runLoop->registerTimer(static_cast<ITimerHandler*>(this), kIdleMilliseconds);
    registered = true;
}

void Vst3EditorView::unregisterFromRunLoop() {
    if (!registered || !runLoop) return;
    runLoop->unregisterTimer(static_cast<ITimerHandler*>(this));
    // Only a handler the loop accepted is taken back.
    if (watchingEvents) runLoop->unregisterEventHandler(static_cast<IEventHandler*>(this));
    registered = watchingEvents = false;
}
#endif
