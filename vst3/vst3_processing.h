// The processing side of a plug-in: the component with its buses, state and activation,
// the audio processor that takes blocks of samples with the parameter changes that arrive
// with them, and the host's queues of those changes.
#pragma once

#include "vst3/vst3_base.h"

namespace vst3 {

using ParamID = uint32;     // the plug-in's own: 0 to 0x7FFFFFFF
using ParamValue = double;  // normalised, 0 to 1
using SampleRate = double;
using Sample32 = float;
using Sample64 = double;
using TSamples = int64;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using SpeakerArrangement = uint64;  // one bit per speaker

// Lies above the range a plug-in may use for its own ids, so it cannot match a real parameter.
constexpr ParamID kNoParamId = 0xFFFFFFFFu;

enum MediaTypes : MediaType { kAudio = 0, kEvent = 1 };
enum BusDirections : BusDirection { kInput = 0, kOutput = 1 };
enum BusTypes : BusType { kMain = 0, kAux = 1 };
enum IoModes : IoMode { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };
enum BusFlags : uint32 { kDefaultActive = 1 << 0, kIsControlVoltage = 1 << 1 };

constexpr SpeakerArrangement kSpeakerL = 1 << 0;
constexpr SpeakerArrangement kSpeakerR = 1 << 1;
constexpr SpeakerArrangement kSpeakerM = 1 << 19;
// An empty mask: a bus with no speakers.
constexpr SpeakerArrangement kEmpty = 0;
constexpr SpeakerArrangement kMono = kSpeakerM;
// Left and right together give 3. The number of set bits in an arrangement is its number of
// channels.
constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;

// The value chosen here also decides which member of the union in AudioBusBuffers holds the
// channel pointers.
enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };
enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };

// getTailSamples' two special answers.
constexpr uint32 kNoTail = 0;
// The largest uint32, a marker and not a length: test for it before adding a tail to a sample
// count, or the sum wraps.
constexpr uint32 kInfiniteTail = 0xFFFFFFFFu;

// Filled in by getBusInfo for one bus. The field order and sizes are shared with the host in
// binary form, so nothing may be added, moved or resized.
struct BusInfo {
    MediaType mediaType;
    BusDirection direction;
    int32 channelCount;
    String128 name;
    BusType busType;
    uint32 flags;
};

struct RoutingInfo {
    MediaType mediaType;
    int32 busIndex;
    int32 channel;
};

class IBStream;

// The plug-in's processing part: buses, activation and the state the host saves.
class IComponent : public IPluginBase {
  public:
    // A TUID parameter decays to a pointer, so the callee writes the 16 bytes of the controller's
    // class id into the caller's array.
    virtual tresult KIV_VST3_CALL getControllerClassId(TUID classId) = 0;
    virtual tresult KIV_VST3_CALL setIoMode(IoMode mode) = 0;
    // Buses are numbered separately for each pair of media type and direction. The count for a
    // pair bounds the index that getBusInfo and activateBus take: with 2 audio inputs, the valid
    // ones are 0 and 1.
    virtual int32 KIV_VST3_CALL getBusCount(MediaType type, BusDirection dir) = 0;
    virtual tresult KIV_VST3_CALL getBusInfo(MediaType type, BusDirection dir, int32 index,
                                             BusInfo* bus) = 0;
    virtual tresult KIV_VST3_CALL getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) = 0;
    virtual tresult KIV_VST3_CALL activateBus(MediaType type, BusDirection dir, int32 index,
                                              TBool state) = 0;
    // Brackets processing: the host calls setupProcessing while the component is inactive, then
    // setActive with true, and only then starts to send blocks.
    virtual tresult KIV_VST3_CALL setActive(TBool state) = 0;
    // Reads back what getState wrote, so both must agree on the order and size of the stored
    // values, including those in states saved earlier.
    virtual tresult KIV_VST3_CALL setState(IBStream* state) = 0;
    virtual tresult KIV_VST3_CALL getState(IBStream* state) = 0;

    static constexpr Uid iid = uidOf(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

  protected:
    // Protected and not virtual: deleting through an interface pointer does not compile, so
    // lifetime stays with reference counting, and no destructor entry enters the virtual table
    // that the host relies on.
    ~IComponent() = default;
};

// What the host fixes before activation. maxSamplesPerBlock is the upper limit for numSamples in
// later process calls, so buffers can be allocated from it ahead of time.
struct ProcessSetup {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 maxSamplesPerBlock;
    SampleRate sampleRate;
};

struct AudioBusBuffers {
    int32 numChannels;
    uint64 silenceFlags;  // bit c set: channel c holds only zeros
    // Both members are one pointer to an array of numChannels channel pointers. Read the one that
    // symbolicSampleSize names; the other would take the same samples for the wrong type.
    union {
        Sample32** channelBuffers32;
        Sample64** channelBuffers64;
    };
};

// The virtual functions here, as in the other interfaces, are called by their position in the
// table, after those of FUnknown. Reordering them or inserting one would make the host call the
// wrong function.
class IParamValueQueue : public FUnknown {
  public:
    virtual ParamID KIV_VST3_CALL getParameterId() = 0;
    virtual int32 KIV_VST3_CALL getPointCount() = 0;
    // Takes an index from 0 to getPointCount() - 1 and answers through both pointers. The offset
    // counts samples from the start of the current block.
    virtual tresult KIV_VST3_CALL getPoint(int32 index, int32* sampleOffset, ParamValue* value) = 0;
    virtual tresult KIV_VST3_CALL addPoint(int32 sampleOffset, ParamValue value, int32* index) = 0;

    static constexpr Uid iid = uidOf(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

  protected:
    ~IParamValueQueue() = default;
};

// The parameter changes of one block, one queue per parameter, points sorted by offset.
class IParameterChanges : public FUnknown {
  public:
    virtual int32 KIV_VST3_CALL getParameterCount() = 0;
    // Takes an index from 0 to getParameterCount() - 1, which is a position in this block's list
    // and not a ParamID; ask the queue itself for its parameter.
    virtual IParamValueQueue* KIV_VST3_CALL getParameterData(int32 index) = 0;
    virtual IParamValueQueue* KIV_VST3_CALL addParameterData(const ParamID* id, int32* index) = 0;

    static constexpr Uid iid = uidOf(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

  protected:
    ~IParameterChanges() = default;
};

// Owned by the host and never read by these plug-ins; its pointer may be null.
struct ProcessContext;
class IEventList;

// One process call's worth of work. The structure and what it points to are valid only during that
// call, so keep none of its pointers.
struct ProcessData {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 numSamples;  // 0: a call that only delivers parameter changes
    int32 numInputs;
    int32 numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};

class IAudioProcessor : public FUnknown {
  public:
    // Each array holds one speaker mask per bus, numIns and numOuts entries long, in the order of
    // the bus indices.
    virtual tresult KIV_VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                     SpeakerArrangement* outputs,
                                                     int32 numOuts) = 0;
    virtual tresult KIV_VST3_CALL getBusArrangement(BusDirection dir, int32 index,
                                                    SpeakerArrangement* arr) = 0;
    virtual tresult KIV_VST3_CALL canProcessSampleSize(int32 symbolicSampleSize) = 0;
    virtual uint32 KIV_VST3_CALL getLatencySamples() = 0;
    virtual tresult KIV_VST3_CALL setupProcessing(ProcessSetup* setup) = 0;
    virtual tresult KIV_VST3_CALL setProcessing(TBool state) = 0;
    virtual tresult KIV_VST3_CALL process(ProcessData* data) = 0;
    virtual uint32 KIV_VST3_CALL getTailSamples() = 0;

    static constexpr Uid iid = uidOf(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

  protected:
    ~IAudioProcessor() = default;
};

// Which parts of the process context a processor wants; 0 for none.
class IProcessContextRequirements : public FUnknown {
  public:
    virtual uint32 KIV_VST3_CALL getProcessContextRequirements() = 0;

    static constexpr Uid iid = uidOf(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);

  protected:
    ~IProcessContextRequirements() = default;
};

// The name takes 128 units of 2 bytes: 12 + 256 puts busType at 268, and two 4-byte fields end the
// structure at 276.
static_assert(sizeof(BusInfo) == 276 && offsetof(BusInfo, name) == 12 &&
                  offsetof(BusInfo, busType) == 268 && offsetof(BusInfo, flags) == 272,
              "BusInfo");
static_assert(sizeof(RoutingInfo) == 12, "RoutingInfo");
// Three int32 end at byte 12, and the double must start at 16, after 4 bytes of padding.
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16,
              "ProcessSetup");
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, silenceFlags) == 8 &&
                  offsetof(AudioBusBuffers, channelBuffers32) == 16,
              "AudioBusBuffers");
// Five int32 take 20 bytes. With 8-byte pointers, 4 bytes of padding and seven pointers follow (24
// + 56 = 80); with 4-byte pointers there is no padding (20 + 28 = 48).
static_assert(sizeof(void*) == 8
                  ? sizeof(ProcessData) == 80 && offsetof(ProcessData, inputs) == 24 &&
                        offsetof(ProcessData, processContext) == 72
                  : sizeof(ProcessData) == 48 && offsetof(ProcessData, inputs) == 20 &&
                        offsetof(ProcessData, processContext) == 44,
              "ProcessData");

}  // namespace vst3
