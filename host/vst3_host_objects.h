// The objects a VST 3 host hands to a plug-in: the host application it is initialised
// with, the component handler that takes the controller's edits, byte streams for its
// state, the parameter changes of a block, the frame around its editor and, on Linux, the
// run loop that idles it. Each is owned by the host for as long as the plug-in may use it;
// the plug-in's references are counted (not owned), so that a plug-in that releases one
// more often than it took it shows as such.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "vst3/vst3_controller.h"
#include "vst3/vst3_view.h"

// The reference counting of a host object: the host holds the first reference.
class Vst3HostReferences {
  public:
    vst3::uint32 take() { return ++count; }
    vst3::uint32 drop() {
        if (count.load() <= 1) {
            overReleased = true;
            return 1;
        }
        return --count;
    }
    // The plug-in's references now, and whether it ever released more than it held.
    vst3::uint32 held() const { return count.load() - 1; }
    bool releasedTooOften() const { return overReleased.load(); }

  private:
    std::atomic<vst3::uint32> count{1};
    std::atomic<bool> overReleased{false};
};

class Vst3HostApplication final : public vst3::IHostApplication {
  public:
    vst3::tresult KIV_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 KIV_VST3_CALL addRef() override { return references.take(); }
    vst3::uint32 KIV_VST3_CALL release() override { return references.drop(); }
    vst3::tresult KIV_VST3_CALL getName(vst3::String128 name) override;
    // kivhost makes no objects for plug-ins (no messages between separate parts).
    vst3::tresult KIV_VST3_CALL createInstance(vst3::TUID cid, vst3::TUID iid, void** obj) override;

    Vst3HostReferences references;
};

// kivhost's one host application, the context of every factory and plug-in it loads.
Vst3HostApplication& kivhostApplication();

// A stream over bytes in memory. pieceBytes > 0 makes every read and write deliver at most
// that many bytes, as streams of some hosts do.
class Vst3MemoryStream final : public vst3::IBStream {
  public:
    Vst3MemoryStream() = default;
    explicit Vst3MemoryStream(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}

    vst3::tresult KIV_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 KIV_VST3_CALL addRef() override { return references.take(); }
    vst3::uint32 KIV_VST3_CALL release() override { return references.drop(); }
    vst3::tresult KIV_VST3_CALL read(void* buffer, vst3::int32 numBytes,
                                     vst3::int32* numBytesRead) override;
    vst3::tresult KIV_VST3_CALL write(void* buffer, vst3::int32 numBytes,
                                      vst3::int32* numBytesWritten) override;
    vst3::tresult KIV_VST3_CALL seek(vst3::int64 pos, vst3::int32 mode,
                                     vst3::int64* result) override;
    vst3::tresult KIV_VST3_CALL tell(vst3::int64* pos) override;

    const std::vector<uint8_t>& bytes() const { return data; }
    void rewind() { position = 0; }

    Vst3HostReferences references;
    size_t pieceBytes = 0;

  private:
    std::vector<uint8_t> data;
    size_t position = 0;
};

// The parameter changes of one block: one queue per parameter, fixed storage.
class Vst3ParameterChanges final : public vst3::IParameterChanges {
  public:
    static constexpr int kMaxQueues = 256;
    static constexpr int kMaxPoints = 16;

    vst3::tresult KIV_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 KIV_VST3_CALL addRef() override { return references.take(); }
    vst3::uint32 KIV_VST3_CALL release() override { return references.drop(); }
    vst3::int32 KIV_VST3_CALL getParameterCount() override { return used; }
    vst3::IParamValueQueue* KIV_VST3_CALL getParameterData(vst3::int32 index) override;
    vst3::IParamValueQueue* KIV_VST3_CALL addParameterData(const vst3::ParamID* id,
                                                           vst3::int32* index) override;

    void clear() { used = 0; }
    // Adds a point for the parameter (a queue of its own the first time); false when full.
    bool add(vst3::ParamID id, vst3::int32 offset, vst3::ParamValue value);

    Vst3HostReferences references;

  private:
    class Queue final : public vst3::IParamValueQueue {
      public:
        vst3::tresult KIV_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
        vst3::uint32 KIV_VST3_CALL addRef() override { return references.take(); }
        vst3::uint32 KIV_VST3_CALL release() override { return references.drop(); }
        vst3::ParamID KIV_VST3_CALL getParameterId() override { return id; }
        vst3::int32 KIV_VST3_CALL getPointCount() override { return count; }
        vst3::tresult KIV_VST3_CALL getPoint(vst3::int32 index, vst3::int32* sampleOffset,
                                             vst3::ParamValue* value) override;
        vst3::tresult KIV_VST3_CALL addPoint(vst3::int32 sampleOffset, vst3::ParamValue value,
                                             vst3::int32* index) override;

        vst3::ParamID id = 0;
        vst3::int32 count = 0;
        vst3::int32 offsets[kMaxPoints] = {};
        vst3::ParamValue values[kMaxPoints] = {};
        Vst3HostReferences references;
    };

    Queue queues[kMaxQueues];
    vst3::int32 used = 0;
};

// Takes the controller's edits and restart requests, on the UI thread.
class Vst3ComponentHandler final : public vst3::IComponentHandler {
  public:
    vst3::tresult KIV_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 KIV_VST3_CALL addRef() override { return references.take(); }
    vst3::uint32 KIV_VST3_CALL release() override { return references.drop(); }
    vst3::tresult KIV_VST3_CALL beginEdit(vst3::ParamID id) override;
    vst3::tresult KIV_VST3_CALL performEdit(vst3::ParamID id,
                                            vst3::ParamValue valueNormalized) override;
    vst3::tresult KIV_VST3_CALL endEdit(vst3::ParamID id) override;
    vst3::tresult KIV_VST3_CALL restartComponent(vst3::int32 flags) override;

    // What the host does with an edit (passes it on to processing) and with a restart.
    std::function<void(vst3::ParamID, vst3::ParamValue)> onEdit;
    std::function<void(vst3::int32)> onRestart;

    // Every call as it came, in order: for the tests of what a plug-in sends.
    enum class Call { begin, perform, end, restart };
    struct Record {
        Call call;
        vst3::ParamID id;  // or the restart's flags
        vst3::ParamValue value;
    };
    std::vector<Record> calls();
    // Edits performed outside a beginEdit and its endEdit, and ends without a begin.
    int unpairedEdits() const { return unpaired; }

    Vst3HostReferences references;

  private:
    std::mutex lock;
    std::vector<Record> recorded;
    std::vector<vst3::ParamID> open;
    int unpaired = 0;
};

#ifdef __linux__
// kivhost's run loop: each turn (each editor idle of kivhost) calls the handlers of the
// descriptors that are readable, then every timer once; kivhost idles about 30 times a
// second, as often as plug-ins ask their timers to run.
class Vst3RunLoop final : public vst3::IRunLoop {
  public:
    vst3::tresult KIV_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 KIV_VST3_CALL addRef() override { return references.take(); }
    vst3::uint32 KIV_VST3_CALL release() override { return references.drop(); }
    vst3::tresult KIV_VST3_CALL registerEventHandler(vst3::IEventHandler* handler, int fd) override;
    vst3::tresult KIV_VST3_CALL unregisterEventHandler(vst3::IEventHandler* handler) override;
    vst3::tresult KIV_VST3_CALL registerTimer(vst3::ITimerHandler* handler,
                                              vst3::uint64 milliseconds) override;
    vst3::tresult KIV_VST3_CALL unregisterTimer(vst3::ITimerHandler* handler) override;

    void turn();
    size_t eventHandlers() const { return events.size(); }
    size_t timers() const { return timerHandlers.size(); }

    Vst3HostReferences references;

  private:
    struct Watched {
        vst3::IEventHandler* handler;
        int fd;
    };
    std::vector<Watched> events;
    std::vector<vst3::ITimerHandler*> timerHandlers;
};
#endif

// The host's window around the plug-in's editor; on Linux it offers the run loop.
class Vst3PlugFrame final : public vst3::IPlugFrame {
  public:
    vst3::tresult KIV_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 KIV_VST3_CALL addRef() override { return references.take(); }
    vst3::uint32 KIV_VST3_CALL release() override { return references.drop(); }
    vst3::tresult KIV_VST3_CALL resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) override;

#ifdef __linux__
    Vst3RunLoop runLoop;
#endif
    Vst3HostReferences references;
    int resizeRequests = 0;
};
