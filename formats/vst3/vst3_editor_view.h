// The "editor" view of a plug-in's VST 3 component: the kit's editor of its effect, opened
// in the window the host attaches the view to (an X window or an HWND). On Linux the host's
// run loop idles it, by a timer and whenever the editor's X connection has events; on
// Windows its own window's timer does. Edits made in it reach the host as beginEdit,
// performEdit and endEdit; values the host sets reach it through the effect.
#pragma once

#include <atomic>
#include <thread>

#include "formats/adapter/effect_instance.h"
#include "formats/adapter/pending_parameters.h"
#include "vst3/vst3_view.h"

class Vst3Component;

class Vst3EditorView final : public vst3::IPlugView,
#ifdef __linux__
                             public vst3::IEventHandler,
                             public vst3::ITimerHandler,
#endif
                             public EffectInstance::EditListener {
  public:
    // How often the editor is idled, as hosts idle VST 2 editors.
    static constexpr unsigned kIdleMilliseconds = 25;

    // One reference, the caller's; the view holds one to its component.
    explicit Vst3EditorView(Vst3Component& component);
    ~Vst3EditorView();
    Vst3EditorView(const Vst3EditorView&) = delete;
    Vst3EditorView& operator=(const Vst3EditorView&) = delete;

    vst3::tresult KIV_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 KIV_VST3_CALL addRef() override;
    vst3::uint32 KIV_VST3_CALL release() override;

    vst3::tresult KIV_VST3_CALL isPlatformTypeSupported(vst3::FIDString type) override;
    vst3::tresult KIV_VST3_CALL attached(void* parent, vst3::FIDString type) override;
    vst3::tresult KIV_VST3_CALL removed() override;
    vst3::tresult KIV_VST3_CALL onWheel(float distance) override;
    vst3::tresult KIV_VST3_CALL onKeyDown(vst3::char16 key, vst3::int16 keyCode,
                                          vst3::int16 modifiers) override;
    vst3::tresult KIV_VST3_CALL onKeyUp(vst3::char16 key, vst3::int16 keyCode,
                                        vst3::int16 modifiers) override;
    vst3::tresult KIV_VST3_CALL getSize(vst3::ViewRect* size) override;
    vst3::tresult KIV_VST3_CALL onSize(vst3::ViewRect* newSize) override;
    vst3::tresult KIV_VST3_CALL onFocus(vst3::TBool state) override;
    vst3::tresult KIV_VST3_CALL setFrame(vst3::IPlugFrame* frame) override;
    vst3::tresult KIV_VST3_CALL canResize() override {
        return vst3::kResultFalse;
    }
    vst3::tresult KIV_VST3_CALL checkSizeConstraint(vst3::ViewRect* rect) override;

#ifdef __linux__
    void KIV_VST3_CALL onFDIsSet(int fd) override;
    void KIV_VST3_CALL onTimer() override;
#endif

    void parameterEdited(int index, float value) override;

    // The component is terminated: the editor closes and the view stays closed.
    void closeForGood();

  private:
    // One host idle: the edits that came on other threads, the editor's idle, the end of
    // the edits it made.
    void tick();
    void close();
#ifdef __linux__
    // The run loop of the frame, else of the factory's host context.
    void findRunLoop();
    void registerWithRunLoop();
    void unregisterFromRunLoop();
#endif

    Vst3Component& component;
    std::atomic<vst3::uint32> references{1};
    vst3::IPlugFrame* frame = nullptr;
    bool open = false;
    bool gone = false;
    std::thread::id uiThread;
#ifdef __linux__
    vst3::IRunLoop* runLoop = nullptr;
    bool registered = false;
    bool watchingEvents = false;
#endif
    // Edits that arrived on other threads than the UI thread, for the next idle.
    std::atomic<float> waitingValue[PendingParameters::kMaxParameters];
    std::atomic<bool> waiting[PendingParameters::kMaxParameters];
};
