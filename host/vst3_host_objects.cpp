/*
 * Answers the calls a VST 3 plug-in makes on its host. The queryInterface methods share
 * answerQuery, and the reference counts only keep a tally: no object here deletes itself when its
 * count falls, so its lifetime is the host's matter. The component handler guards its record with
 * a mutex and runs its callbacks outside it. The streams, parameter changes and run loop have no
 * lock, so calls on one of them must not overlap. The run loop in turn holds references to the
 * plug-in's handlers until they are unregistered.
 */
#include "host/vst3_host_objects.h"

#ifdef __linux__
#include <poll.h>
#endif

#include <algorithm>
#include <cstring>

#include "vst3/vst3_text.h"

using namespace vst3;

namespace {

// queryInterface of an object that is one interface (and FUnknown).
template <class Interface>
tresult answerQuery(Interface* self, const TUID iid, void** obj) {
    if (!obj) return kInvalidArgument;
    if (sameUid(iid, FUnknown::iid) || sameUid(iid, Interface::iid)) {
        *obj = self;
        // The pointer handed out carries a reference, which the plug-in gives back with release().
        self->addRef();
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

}  // namespace

// Made on the first call, and only once even if several threads make that call together. All
// callers share the object, so its reference count is the sum over everything loaded.
Vst3HostApplication& kivhostApplication() {
    // Never destroyed: factories keep it as their context for as long as modules are loaded.
    static Vst3HostApplication* const application = new Vst3HostApplication;
    return *application;
}

tresult Vst3HostApplication::queryInterface(const TUID iid, void** obj) {
    return answerQuery(this, iid, obj);
}

tresult Vst3HostApplication::getName(String128 name) {
    if (!name) return kInvalidArgument;
    copyText(name, 128, "kivhost");
    return kResultOk;
}

// No class id is accepted. The pointer is cleared so that a caller that overlooks the result finds
// null and not an old value.
tresult Vst3HostApplication::createInstance(TUID cid, TUID iid, void** obj) {
    (void)cid, (void)iid;
    if (obj) *obj = nullptr;
    return kNoInterface;
}

tresult Vst3MemoryStream::queryInterface(const TUID iid, void** obj) {
    return answerQuery(this, iid, obj);
}

tresult Vst3MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
    if (numBytesRead) *numBytesRead = 0;
    if (!buffer || numBytes < 0) return kInvalidArgument;
    // position is never beyond the end (read, write and seek keep it so), so the subtraction
    // cannot wrap. With 10 bytes and position 8, a read of 4 gives 2. That is still kResultOk, as
    // is a read of 0 bytes at the end: the caller has to look at numBytesRead.
    size_t count = std::min(static_cast<size_t>(numBytes), data.size() - position);
    if (pieceBytes > 0) count = std::min(count, pieceBytes);
    // The data pointer of an empty vector may be null, which memcpy must not be given even for 0
    // bytes.
    if (count > 0) std::memcpy(buffer, data.data() + position, count);
    position += count;
    if (numBytesRead) *numBytesRead = static_cast<int32>(count);
    return kResultOk;
}

tresult Vst3MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
    if (numBytesWritten) *numBytesWritten = 0;
    if (!buffer || numBytes < 0) return kInvalidArgument;
    size_t count = static_cast<size_t>(numBytes);
    if (pieceBytes > 0) count = std::min(count, pieceBytes);
    // Writes over what is there and grows only past the end: with 10 bytes and position 8, 4 more
    // make 12. If pieceBytes is 3, only 3 are taken and the size is 11; the caller learns this
    // from numBytesWritten and must send the rest.
    if (position + count > data.size()) data.resize(position + count);
    if (count > 0) std::memcpy(data.data() + position, buffer, count);
    position += count;
    if (numBytesWritten) *numBytesWritten = static_cast<int32>(count);
    return kResultOk;
}

tresult Vst3MemoryStream::seek(int64 pos, int32 mode, int64* result) {
    int64 base = 0;
    if (mode == kIBSeekCur)
        base = static_cast<int64>(position);
    else if (mode == kIBSeekEnd)
        base = static_cast<int64>(data.size());
    else if (mode != kIBSeekSet)
        return kInvalidArgument;
    const int64 target = base + pos;
    // The end itself is allowed, anything past it is not, so a write never leaves a gap. With 10
    // bytes, -4 from the end gives 6 and +1 is refused. A refused seek leaves position where it
    // was.
    if (target < 0 || target > static_cast<int64>(data.size())) return kInvalidArgument;
    position = static_cast<size_t>(target);
    if (result) *result = target;
    return kResultOk;
}

tresult Vst3MemoryStream::tell(int64* pos) {
    if (!pos) return kInvalidArgument;
    *pos = static_cast<int64>(position);
    return kResultOk;
}

tresult Vst3ParameterChanges::queryInterface(const TUID iid, void** obj) {
    return answerQuery(this, iid, obj);
}

// The queue belongs to this object. After clear() the same storage may serve another parameter, so
// the pointer is good for one block only.
IParamValueQueue* Vst3ParameterChanges::getParameterData(int32 index) {
    return index >= 0 && index < used ? &queues[index] : nullptr;
}

IParamValueQueue* Vst3ParameterChanges::addParameterData(const ParamID* id, int32* index) {
    if (!id) return nullptr;
    // A parameter that has a queue gets the same one again, which keeps it to one queue per
    // parameter.
    for (int32 i = 0; i < used; ++i)
        if (queues[i].id == *id) {
            if (index) *index = i;
            return &queues[i];
        }
    if (used == kMaxQueues) return nullptr;
    Queue& queue = queues[used];
    queue.id = *id;
    // clear() resets only used, so the queue still has the points of an earlier block. Setting the
    // count to 0 is enough, as getPoint reads nothing at or beyond it.
    queue.count = 0;
    if (index) *index = used;
    ++used;
    return &queue;
}

bool Vst3ParameterChanges::add(ParamID id, int32 offset, ParamValue value) {
    int32 index = 0;
    IParamValueQueue* queue = addParameterData(&id, &index);
    int32 point = 0;
    // False when all queues are taken, and also when the queue refuses the point because it is
    // full or the offset lies before the last one.
    return queue && queue->addPoint(offset, value, &point) == kResultOk;
}

tresult Vst3ParameterChanges::Queue::queryInterface(const TUID iid, void** obj) {
    return answerQuery(this, iid, obj);
}

tresult Vst3ParameterChanges::Queue::getPoint(int32 index, int32* sampleOffset, ParamValue* value) {
    if (index < 0 || index >= count || !sampleOffset || !value) return kInvalidArgument;
    *sampleOffset = offsets[index];
    *value = values[index];
    return kResultOk;
}

tresult Vst3ParameterChanges::Queue::addPoint(int32 sampleOffset, ParamValue value, int32* index) {
    if (!index) return kInvalidArgument;
    // A point at an offset that has one already replaces it: the last value given wins.
    if (count > 0 && offsets[count - 1] == sampleOffset) {
        values[count - 1] = value;
        *index = count - 1;
        return kResultOk;
    }
    // Offsets only ascend, so comparing with the last one is enough: after points at 0 and 32, one
    // at 16 is refused. The replacement above comes first, so a full queue can still take a new
    // value for its last offset.
    if (count == kMaxPoints || (count > 0 && offsets[count - 1] > sampleOffset))
        return kResultFalse;
    offsets[count] = sampleOffset;
    values[count] = value;
    *index = count++;
    return kResultOk;
}

tresult Vst3ComponentHandler::queryInterface(const TUID iid, void** obj) {
    return answerQuery(this, iid, obj);
}

tresult Vst3ComponentHandler::beginEdit(ParamID id) {
    std::lock_guard<std::mutex> guard(lock);
    recorded.push_back({Call::begin, id, 0.0});
    // A parameter begun twice is held twice and needs two ends.
    open.push_back(id);
    return kResultOk;
}

tresult Vst3ComponentHandler::performEdit(ParamID id, ParamValue value) {
    {
        std::lock_guard<std::mutex> guard(lock);
        recorded.push_back({Call::perform, id, value});
        // An edit outside a begin and its end is counted, yet still recorded and passed on.
        if (std::find(open.begin(), open.end(), id) == open.end()) ++unpaired;
    }
    // Called after the lock is released: the callback may lead the plug-in to call this handler
    // again, and a std::mutex cannot be locked twice by one thread.
    if (onEdit) onEdit(id, value);
    return kResultOk;
}

tresult Vst3ComponentHandler::endEdit(ParamID id) {
    std::lock_guard<std::mutex> guard(lock);
    recorded.push_back({Call::end, id, 0.0});
    // Takes out one entry only, so that nested begins of the same parameter pair up with their
    // ends.
    const auto at = std::find(open.begin(), open.end(), id);
    if (at == open.end())
        ++unpaired;
    else
        open.erase(at);
    return kResultOk;
}

tresult Vst3ComponentHandler::restartComponent(int32 flags) {
    {
        std::lock_guard<std::mutex> guard(lock);
        recorded.push_back({Call::restart, static_cast<ParamID>(flags), 0.0});
    }
    if (onRestart) onRestart(flags);
    return kResultOk;
}

std::vector<Vst3ComponentHandler::Record> Vst3ComponentHandler::calls() {
    // The copy is made under the lock, so the caller can go through it while new calls come in.
    std::lock_guard<std::mutex> guard(lock);
    return recorded;
}

#ifdef __linux__
tresult Vst3RunLoop::queryInterface(const TUID iid, void** obj) {
    return answerQuery(this, iid, obj);
}

tresult Vst3RunLoop::registerEventHandler(IEventHandler* handler, int fd) {
    if (!handler || fd < 0) return kInvalidArgument;
    // The pair counts, not the handler alone: one handler may watch several descriptors, and each
    // entry holds a reference of its own.
    for (const Watched& watched : events)
        if (watched.handler == handler && watched.fd == fd) return kResultFalse;
    handler->addRef();
    events.push_back({handler, fd});
    return kResultOk;
}

tresult Vst3RunLoop::unregisterEventHandler(IEventHandler* handler) {
    bool found = false;
    // Removes the handler from all its descriptors and releases it once for each. erase answers
    // the next entry, so at moves on by itself only when nothing is removed.
    for (auto at = events.begin(); at != events.end();) {
        if (at->handler != handler) {
            ++at;
            continue;
        }
        at->handler->release();
        at = events.erase(at);
        found = true;
    }
    return found ? kResultOk : kResultFalse;
}

tresult Vst3RunLoop::registerTimer(ITimerHandler* handler, uint64 milliseconds) {
    // Beyond this test the interval is not used or kept: turn() calls each timer once, whatever
    // time it asked for.
    if (!handler || milliseconds == 0) return kInvalidArgument;
    if (std::find(timerHandlers.begin(), timerHandlers.end(), handler) != timerHandlers.end())
        return kResultFalse;
    handler->addRef();
    timerHandlers.push_back(handler);
    return kResultOk;
}

tresult Vst3RunLoop::unregisterTimer(ITimerHandler* handler) {
    const auto at = std::find(timerHandlers.begin(), timerHandlers.end(), handler);
    if (at == timerHandlers.end()) return kResultFalse;
    (*at)->release();
    timerHandlers.erase(at);
    return kResultOk;
}

void Vst3RunLoop::turn() {
    // Copies: a handler may unregister itself or another while it is called.
    const std::vector<Watched> watched = events;
    for (const Watched& one : watched) {
        pollfd descriptor = {one.fd, POLLIN, 0};
        // A timeout of 0 makes poll answer at once, so a turn never waits. Errors and descriptors
        // with nothing to read are passed over.
        if (poll(&descriptor, 1, 0) <= 0 || !(descriptor.revents & POLLIN)) continue;
        // Looked up in the live list, because an earlier handler may have unregistered this one.
        // Its reference is then given back and the object may be gone, so calling it through the
        // copy would use freed memory.
        const bool still = std::any_of(events.begin(), events.end(), [&](const Watched& w) {
            return w.handler == one.handler && w.fd == one.fd;
        });
        if (still) one.handler->onFDIsSet(one.fd);
    }
    // Copied only after the descriptors are served: a timer registered by one of their handlers
    // runs in this turn, one registered by a timer waits for the next.
    const std::vector<ITimerHandler*> timers = timerHandlers;
    for (ITimerHandler* timer : timers)
        if (std::find(timerHandlers.begin(), timerHandlers.end(), timer) != timerHandlers.end())
            timer->onTimer();
}
#endif

tresult Vst3PlugFrame::queryInterface(const TUID iid, void** obj) {
#ifdef __linux__
    // The run loop is a separate object with its own count, so the reference is taken on it and
    // not on the frame.
    if (obj && sameUid(iid, IRunLoop::iid)) {
        *obj = static_cast<IRunLoop*>(&runLoop);
        runLoop.addRef();
        return kResultOk;
    }
#endif
    return answerQuery(this, iid, obj);
}

tresult Vst3PlugFrame::resizeView(IPlugView* view, ViewRect* newSize) {
    if (!view || !newSize) return kInvalidArgument;
    ++resizeRequests;
    // kivhost's window keeps the size the editor had when it opened; the view is told so.
    ViewRect size{};
    if (view->getSize(&size) == kResultOk) view->onSize(&size);
    // The request is refused but counted in resizeRequests; the size asked for is not read.
    return kResultFalse;
}
