// The check of the editor: opened, idled and closed again and again while audio and
// automation run on two more threads, in a window of kivhost's as a host gives it.
#ifdef _WIN32
#include <windows.h>
#endif

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "host/validate/audio_buffers.h"
#include "host/validate/checks.h"
#include "host/validate/hosted_audio.h"
#ifdef KIV_HOST_X11
#include "host/parent_window.h"
#endif

namespace {

// The host's window an editor opens in: on Linux a top-level X window on the display that
// DISPLAY names, on Windows a top-level window of the desktop.
class HostWindow {
  public:
    // Returns null and puts the reason in error when no window can be had. Callers test for that
    // before they use handle() or pump().
    static std::unique_ptr<HostWindow> open(std::string& error);
    ~HostWindow();
    // The native handle that the checks pass to the plug-in as the parent when its editor opens.
    void* handle() const;
    // The window's pending messages or events, as a host's loop reads them.
    void pump();

  private:
#ifdef KIV_HOST_X11
    std::unique_ptr<ParentWindow> window;
#elif defined(_WIN32)
    // Stays null until CreateWindowExA has succeeded. open() hands out no HostWindow with a null
    // handle.
    HWND window = nullptr;
#endif
};

#ifdef KIV_HOST_X11
std::unique_ptr<HostWindow> HostWindow::open(std::string& error) {
    std::unique_ptr<HostWindow> host(new HostWindow);
    host->window = ParentWindow::open(400, 400, error);
    // A conditional expression does not move a local by itself, and a unique_ptr cannot be copied,
    // so the move is spelled out. On failure host is destroyed here and the caller gets null.
    return host->window ? std::move(host) : nullptr;
}
HostWindow::~HostWindow() = default;
void* HostWindow::handle() const {
    return window->handle();
}
void HostWindow::pump() {
    window->pump();
}
#elif defined(_WIN32)
std::unique_ptr<HostWindow> HostWindow::open(std::string& error) {
    const char* const kClass = "KivhostValidateParent";
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClass;
    // The class stays registered for the life of the process, so a second open() in the same
    // process finds it there. That counts as success, and other errors end the attempt.
    if (!RegisterClassExA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        error = "cannot register the window class";
        return nullptr;
    }
    std::unique_ptr<HostWindow> host(new HostWindow);
    // 400 by 400 is the outer size, frame and caption included. If creation fails, host is
    // destroyed with a null handle, on which DestroyWindow just reports an error.
    host->window = CreateWindowExA(0, kClass, "kivhost validate", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                   400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!host->window) {
        error = "cannot create a window";
        return nullptr;
    }
    // Shows the window without activating it, so a run does not take the keyboard focus from
    // whoever is using the desktop.
    ShowWindow(host->window, SW_SHOWNOACTIVATE);
    return host;
}
HostWindow::~HostWindow() {
    // Windows lets a window be destroyed by the thread that created it and no other, so a
    // HostWindow has to be freed on the thread that called open(). Child windows still in it go
    // with it.
    DestroyWindow(window);
}
void* HostWindow::handle() const {
    return window;
}
void HostWindow::pump() {
    MSG message;
    // A null window handle takes messages for any window of the calling thread, so child windows
    // an editor made on this thread are served too. PeekMessage does not wait, so the loop ends
    // once the queue is empty.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
#else
std::unique_ptr<HostWindow> HostWindow::open(std::string& error) {
    // With no window system compiled in, open() fails every time and the checks skip with this
    // text.
    error = "kivhost has no window system here";
    return nullptr;
}
HostWindow::~HostWindow() = default;
void* HostWindow::handle() const {
    return nullptr;
}
void HostWindow::pump() {}
#endif

}  // namespace

// This thread opens, idles and closes the editor while one thread processes blocks and another
// sets parameters. The three share the effect and the running flag, which tells the other two to
// stop.
void checkEditors(const ValidateContext& context) {
    auto host = instance(context);
    AEffect* effect = host->effect();
    if (!(effect->flags & effFlagsHasEditor)) skipCheck("the effect has no editor");
    if (!context.display)
        skipCheck("no display for the editor: DISPLAY names no X server that answers, and " +
                  context.noDisplay);
    std::string error;
    during("opening a window of kivhost's for the editor");
    auto window = HostWindow::open(error);
    // The rounds below use window without another test, so they rely on skipCheck not returning.
    if (!window) skipCheck("no window for the editor: " + error);
    // An effect that cannot process still has its editor tested, with automation running but no
    // audio.
    const bool processing = canProcess(*host);
    if (processing) {
        startProcessing(*host, 44100.0f, 64);
    }
    std::atomic<bool> running{true};
    std::thread audio([&] {
        // The thread is started in either case and leaves at once when there is nothing to
        // process, so the join at the end needs no condition.
        if (!processing) return;
        // Each thread has its own generator with its own seed, because a std::mt19937 may not be
        // shared between threads without a lock. Seeding from context.seed keeps the drawn values
        // repeatable.
        std::mt19937 random(context.seed + 1);
        ChannelBuffers buffers(effect->numInputs, effect->numOutputs, 64);
        buffers.fillInputs(random);
        BlockCall how;
        how.named = false;
        how.finite = !context.strict;  // odd parameter values may make any output
        for (VstInt32 block = 0; running; ++block) {
            how.call = ProcessCall::preferred;
            // Block lengths count down from 64 to 1 and start over: block 0 has 64 frames, block
            // 63 has 1, block 64 has 64 again. The buffers hold 64, the size given to
            // startProcessing.
            processBlock(*host, buffers, 64 - block % 64, "", how);
            // The strict level also drives the accumulating call, where the effect announces
            // replacing and has a process pointer as well.
            if (context.strict && (effect->flags & effFlagsCanReplacing) && effect->process) {
                how.call = ProcessCall::accumulating;
                processBlock(*host, buffers, 64, "", how);
            }
        }
    });
    // Automation at the pace of a host's (some ten thousand changes a second: many
    // parameters, every block), which an editor may queue for its next idle; the strict
    // level sends them as fast as they go.
    std::thread automation([&] {
        std::mt19937 random(context.seed + 2);
        // With no parameters the loop ends at once, which also keeps the remainder below from
        // dividing by zero.
        while (running && effect->numParams) {
            host->setParameter(static_cast<VstInt32>(random() % effect->numParams),
                               context.strict ? oddFloat(random) : laneValue(random));
            if (!context.strict) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    std::mt19937 random(context.seed + 3);
    const int rounds = context.quick ? 100 : 500;
    // At least a few rounds, however slow the editor.
    const int fewest = 10;
    for (int round = 0; round < rounds; ++round) {
        // Rounds 0 to 9 run whatever the time. From round 10 on, the check ends early, without
        // failing, once the time spent exceeds the budget.
        if (round >= fewest && secondsInCheck() > context.roundsBudget) break;
        const std::string values = "round " + std::to_string(round) + " of " +
                                   std::to_string(rounds) + ", audio and automation running";
        ERect* rect = nullptr;
        during(requestName(effEditGetRect), values);
        // The size is asked for before the editor opens and again while it is open. The rectangle
        // is not examined; what is tested is that the effect gets through both calls.
        host->dispatch(effEditGetRect, 0, 0, &rect);
        during(requestName(effEditOpen), values);
        if (host->dispatch(effEditOpen, 0, 0, window->handle()) != 1) {
            running = false;
            failCheck("the editor did not open (round " + std::to_string(round) + ")");
        }
        during(requestName(effEditGetRect), values + ", the editor open");
        host->dispatch(effEditGetRect, 0, 0, &rect);
        // From 0 to 3 idles. With 0 the editor is closed straight after it opened, before it has
        // been idled once.
        const int idles = static_cast<int>(random() % 4);
        for (int idle = 0; idle < idles; ++idle) {
            during(requestName(effEditIdle), values);
            window->pump();
            host->dispatch(effEditIdle);
        }
        // Rounds 0, 50, 100 and so on choose a program while the editor is open. With 8 programs
        // round 50 picks program 2 (50 % 8). The test of numPrograms keeps the remainder from
        // dividing by zero.
        if (round % 50 == 0 && effect->numPrograms) {
            during(requestName(effSetProgram), values + ", the editor open");
            host->dispatch(effSetProgram, 0, static_cast<VstIntPtr>(round % effect->numPrograms));
        }
        during(requestName(effEditClose), values);
        host->dispatch(effEditClose);
        // Handles what closing the editor left in the queue before the next round opens it again
        // in the same window.
        window->pump();
        // The strict level also idles the closed editor, in rounds 0, 7, 14 and so on, as a host's
        // timer may fire once more after the close.
        if (context.strict && round % 7 == 0) {
            during(requestName(effEditIdle), values + ", the editor closed");
            host->dispatch(effEditIdle);
        }
    }
    // The order matters: both threads leave their loops and are joined before processing is
    // stopped, so no block is under way during stopProcessing and no thread uses the effect when
    // it is freed.
    running = false;
    automation.join();
    audio.join();
    if (processing) stopProcessing(*host);
    // Names the step for what follows the last line: locals are destroyed in reverse order, so the
    // window goes first and host last.
    during("effClose");
}

// The same for plug-ins of the other interfaces, through kivhost's plug-in interface:
// automation reaches the plug-in as a host's automation does while audio runs.
void checkHostedEditors(const ValidateContext& context) {
    auto plugin = hosted(context, settingsAt(44100.0f, 64));
    std::string why;
    if (!plugin->hasEditor(why)) skipCheck(why);
    if (!context.display)
        skipCheck("no display for the editor: DISPLAY names no X server that answers, and " +
                  context.noDisplay);
    std::string error;
    during("opening a window of kivhost's for the editor");
    auto window = HostWindow::open(error);
    if (!window) skipCheck("no window for the editor: " + error);
    // The plug-in is prepared and resumed before the audio thread starts, so that thread's first
    // block finds it ready to process.
    plugin->prepare();
    resumeHosted(context, *plugin, "44100 Hz, blocks of up to 64");
    std::atomic<bool> running{true};
    const int parameters = plugin->parameterCount();
    std::vector<ParameterRange> ranges;
    // Ranges are read here, before the threads start, so the automation thread works from this
    // copy and does not query the plug-in while audio runs.
    for (int i = 0; i < parameters; ++i) ranges.push_back(plugin->parameterRange(i));
    std::thread audio([&] {
        std::mt19937 random(context.seed + 1);
        ChannelBuffers buffers = buffersFor(*plugin, 64);
        buffers.fillInputs(random);
        HostedBlock how;
        how.named = false;
        how.finite = !context.strict;
        for (int block = 0; running; ++block)
            processHosted(context, *plugin, buffers, 64 - block % 64, "", how);
    });
    std::thread automation([&] {
        std::mt19937 random(context.seed + 2);
        while (running && parameters) {
            const int index = static_cast<int>(random() % static_cast<unsigned>(parameters));
            const float point = laneValue(random);
            // Outside the strict level the drawn point is stretched over the parameter's range:
            // for a range of -24 to 24, a point of 0.75 gives -24 + 0.75 * 48 = 12. The strict
            // level sends the odd value as it is.
            plugin->automate(
                index, context.strict
                           ? oddFloat(random)
                           : ranges[index].low + point * (ranges[index].high - ranges[index].low));
            if (!context.strict) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    std::mt19937 random(context.seed + 3);
    const int rounds = context.quick ? 100 : 500;
    const int fewest = 10;
    for (int round = 0; round < rounds; ++round) {
        if (round >= fewest && secondsInCheck() > context.roundsBudget) break;
        const std::string values = "round " + std::to_string(round) + " of " +
                                   std::to_string(rounds) + ", audio and automation running";
        int width = 0, height = 0;
        std::string sizeError;
        // A plug-in whose editor has its size once it is open is not asked beforehand. For the
        // others, failing to give a size fails the check.
        if (!plugin->editorSizedWhenOpen()) {
            during("asking for the editor's size", values);
            if (!plugin->editorSize(width, height, sizeError)) {
                running = false;
                failCheck("the editor gave no size (round " + std::to_string(round) +
                          "): " + sizeError);
            }
        }
        during("opening the editor", values);
        std::string openError;
        if (!plugin->openEditor(window->handle(), openError)) {
            running = false;
            failCheck("the editor did not open (round " + std::to_string(round) +
                      "): " + openError);
        }
        const int idles = static_cast<int>(random() % 4);
        for (int idle = 0; idle < idles; ++idle) {
            during("idling the editor", values);
            window->pump();
            plugin->idleEditor();
        }
        if (round % 50 == 0 && plugin->programCount()) {
            during("choosing a program", values + ", the editor open");
            // Audio is running, so the program is changed through the call meant for that and not
            // through setProgram.
            plugin->setProgramWhileProcessing(round % plugin->programCount());
        }
        during("closing the editor", values);
        plugin->closeEditor();
        window->pump();
    }
    // Both threads are joined before suspendHosted, so the plug-in is not suspended in the middle
    // of a block or a parameter change.
    running = false;
    automation.join();
    audio.join();
    suspendHosted(context, *plugin, "after the editor's rounds");
    during("freeing the instance");
}
