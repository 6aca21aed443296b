/*
 * Presents one EffectInstance to a VST 3 host as processor, edit controller and unit description
 * in a single object, so both sides work on the same values and no messages pass between them.
 * initialize makes the effect and its parameter table, setupProcessing takes rate and block length
 * while inactive, and setActive readies the buffers process falls back on. process first takes the
 * host's parameter changes, then the audio. Values become text through a second effect, so the one
 * that plays is not disturbed. terminate takes everything down, and instance doubles as the mark
 * of being initialised.
 */
#include "formats/vst3/vst3_component.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "formats/vst3/vst3_editor_view.h"
#include "formats/vst3/vst3_references.h"
#include "formats/vst3/vst3_state_stream.h"
#include "vst3/vst3_text.h"

using namespace vst3;

namespace {

// The effect as it is made, before the host's setup: the rate and block size hosts commonly
// start with.
constexpr double kFirstRate = 44100.0;
// initialize copies both values into setup, so setActive has a block length even when the host has
// not called setupProcessing.
constexpr int kFirstBlock = 1024;
// The one program list, that of the root unit.
constexpr ProgramListID kProgramListId = 1;

// Indexed by BusDirection: the input comes first.
const char* const kBusNames[2] = {"Stereo In", "Stereo Out"};

// Also keeps dir within kBusNames for getBusInfo.
bool isAudioBus(MediaType type, BusDirection dir, int32 index) {
    return type == kAudio && (dir == kInput || dir == kOutput) && index == 0;
}

}  // namespace

// No effect is made yet: that is left to initialize, which can report failure.
Vst3Component::Vst3Component(const Plugin& record) : plugin(record) {}

Vst3Component::~Vst3Component() {
    // A host that released the object without terminating it.
    if (instance) terminate();
}

// Several bases derive from FUnknown, so a plain cast to it would be ambiguous. FUnknown and
// IPluginBase are answered through IComponent, which gives the same pointer on every request, as
// hosts compare FUnknown pointers to tell objects apart.
tresult Vst3Component::queryInterface(const TUID iid, void** obj) {
    if (!obj) return kInvalidArgument;
    void* found = nullptr;
    if (sameUid(iid, FUnknown::iid) || sameUid(iid, IPluginBase::iid) ||
        sameUid(iid, IComponent::iid))
        found = static_cast<IComponent*>(this);
    else if (sameUid(iid, IAudioProcessor::iid))
        found = static_cast<IAudioProcessor*>(this);
    else if (sameUid(iid, IProcessContextRequirements::iid))
        found = static_cast<IProcessContextRequirements*>(this);
    else if (sameUid(iid, IEditController::iid))
        found = static_cast<IEditController*>(this);
    else if (sameUid(iid, IUnitInfo::iid))
        found = static_cast<IUnitInfo*>(this);
    *obj = found;
    // The caller's pointer has been set to null by now, as the interface rules ask for on failure.
    // On success the new reference belongs to the caller.
    if (!found) return kNoInterface;
    addRef();
    return kResultOk;
}

uint32 Vst3Component::addRef() {
    return addReference(references);
}

// The count is kept in a local, since no member may be touched after the delete.
uint32 Vst3Component::release() {
    const uint32 left = dropReference(references);
    if (left == 0) delete this;
    return left;
}

tresult Vst3Component::initialize(FUnknown* context) {
    (void)context;  // nothing of the host's is needed
    // A second call without terminate in between leaves the running effect as it is.
    if (instance) return kResultFalse;
    instance.reset(new (std::nothrow) EffectInstance(plugin, kFirstRate, kFirstBlock));
    // Each failure from here on resets instance, because the other methods take a non-null
    // instance to mean that parameters exists as well.
    if (!instance || !instance->made()) {
        instance.reset();
        return kOutOfMemory;
    }
    // Changes from the host wait in a PendingParameters, which has room for kMaxParameters values;
    // an effect with more is turned down here, so later code can index without asking again.
    if (instance->parameterCount() > PendingParameters::kMaxParameters) {
        instance.reset();
        return kInternalError;
    }
    parameters.reset(new (std::nothrow) Vst3Parameters(
        instance->description(), instance->parameterCount(), instance->programCount()));
    if (!parameters) {
        instance.reset();
        return kOutOfMemory;
    }
    // Read now, before the host can load a state or choose a program: getParameterInfo must report
    // the same defaults for the life of the effect.
    for (int i = 0; i < instance->parameterCount(); ++i) defaults[i] = instance->parameter(i);
    setup = {kRealtime, kSample32, kFirstBlock, kFirstRate};
    return kResultOk;
}

// The order matters: what uses the effect goes before the effect itself.
tresult Vst3Component::terminate() {
    if (!instance) return kResultFalse;
    // The view holds a reference to this component, so it is closed while the effect and the
    // handler are still there.
    if (view) view->closeForGood();
    // setActive refuses to work without an instance, so the effect has to be suspended before it
    // is reset.
    if (active) setActive(false);
    // Gives back the reference setComponentHandler took.
    if (handler) handler->release();
    handler = nullptr;
    texts.reset();
    instance.reset();
    parameters.reset();
    silence.reset();
    discarded.reset();
    // Zero makes the next setActive allocate again, and process refuse until then.
    bufferFrames = 0;
    return kResultOk;
}

tresult Vst3Component::getControllerClassId(TUID classId) {
    // The component is its own controller: there is no class of a controller to name.
    if (classId) std::memset(classId, 0, sizeof(TUID));
    // With no class named, the host asks this same object for its IEditController.
    return kNotImplemented;
}

// The mode is checked but not kept: nothing here works differently by it.
tresult Vst3Component::setIoMode(IoMode mode) {
    return mode == kSimple || mode == kAdvanced || mode == kOfflineProcessing ? kResultOk
                                                                              : kInvalidArgument;
}

// One audio bus each way and none for events.
int32 Vst3Component::getBusCount(MediaType type, BusDirection dir) {
    return type == kAudio && (dir == kInput || dir == kOutput) ? 1 : 0;
}

tresult Vst3Component::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo* bus) {
    if (!isAudioBus(type, dir, index) || !bus) return kInvalidArgument;
    bus->mediaType = kAudio;
    bus->direction = dir;
    bus->channelCount = 2;
    copyText(bus->name, kBusNames[dir]);
    bus->busType = kMain;
    bus->flags = kDefaultActive;
    return kResultOk;
}

tresult Vst3Component::getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) {
    (void)inInfo, (void)outInfo;
    return kNotImplemented;
}

tresult Vst3Component::activateBus(MediaType type, BusDirection dir, int32 index, TBool state) {
    (void)state;  // a bus a host leaves inactive comes without buffers, which process allows
    return isAudioBus(type, dir, index) ? kResultOk : kInvalidArgument;
}

// The buffers are allocated here so that process need not allocate. Repeating the state already
// set does nothing.
tresult Vst3Component::setActive(TBool state) {
    if (!instance) return kNotInitialized;
    if (state) {
        if (active) return kResultOk;
        const int frames = setup.maxSamplesPerBlock;
        // Buffers of the right length are used again. The parentheses after new zero the floats,
        // which silence depends on, as it stands in for missing inputs.
        if (frames != bufferFrames) {
            silence.reset(new (std::nothrow) float[frames]());
            discarded.reset(new (std::nothrow) float[frames]());
            // Both buffers or neither: if one allocation fails, the other is dropped and the
            // length is zero, so a later attempt starts afresh.
            bufferFrames = silence && discarded ? frames : 0;
            if (!bufferFrames) {
                silence.reset();
                discarded.reset();
                return kOutOfMemory;
            }
        }
        // active is set last, after the buffers and the resume that process counts on.
        instance->resume();
        running = true;
        active = true;
        return kResultOk;
    }
    if (!active) return kResultOk;
    // Cleared before the suspend, so that process turns blocks away from here on.
    active = false;
    // After setProcessing(false) the effect is suspended already and is not suspended twice.
    if (running) instance->suspend();
    running = false;
    return kResultOk;
}

tresult Vst3Component::setState(IBStream* state) {
    return loadState(state, false);
}

tresult Vst3Component::getState(IBStream* state) {
    if (!instance) return kNotInitialized;
    if (!state) return kInvalidArgument;
    return writeEffectState(*instance, *state) ? kResultOk : kResultFalse;
}

// Shared by the three ways a host hands over a state. emptyIsNone goes on to readEffectState and
// is true just for setControllerState. Of the reader's outcomes, refused alone is reported as a
// failure.
tresult Vst3Component::loadState(IBStream* state, bool emptyIsNone) {
    if (!instance) return kNotInitialized;
    if (!state) return kInvalidArgument;
    return readEffectState(*instance, *state, emptyIsNone) == StreamLoad::refused ? kResultFalse
                                                                                  : kResultOk;
}

tresult Vst3Component::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) {
    // A null array is acceptable with a count of zero; such a request is then declined below as
    // not stereo, not as a bad argument.
    if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs) || numIns < 0 || numOuts < 0)
        return kInvalidArgument;
    // The arrangement may not be negotiated while active, even if it is the one in use.
    if (active) return kResultFalse;
    // One stereo input and one stereo output, nothing else.
    return numIns == 1 && numOuts == 1 && inputs[0] == kStereo && outputs[0] == kStereo
               ? kResultTrue
               : kResultFalse;
}

tresult Vst3Component::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement* arr) {
    if ((dir != kInput && dir != kOutput) || index != 0 || !arr) return kInvalidArgument;
    *arr = kStereo;
    return kResultTrue;
}

tresult Vst3Component::canProcessSampleSize(int32 symbolicSampleSize) {
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

// Everything is checked before anything is stored, so a refused call leaves the former setup in
// force. The buffers follow at the next setActive.
tresult Vst3Component::setupProcessing(ProcessSetup* newSetup) {
    if (!instance) return kNotInitialized;
    if (!newSetup) return kInvalidArgument;
    if (active) return kResultFalse;
    if (newSetup->symbolicSampleSize != kSample32) return kResultFalse;
    // The negated comparison also catches NaN, for which every ordering comparison is false. The
    // upper limits, ten million hertz and 1048576 frames, bound what setActive will allocate.
    if (!(newSetup->sampleRate > 0.0) || !std::isfinite(newSetup->sampleRate) ||
        newSetup->sampleRate > 1.0e7 || newSetup->maxSamplesPerBlock < 1 ||
        newSetup->maxSamplesPerBlock > (1 << 20))
        return kInvalidArgument;
    setup = *newSetup;
    instance->setSampleRate(setup.sampleRate);
    instance->setBlockSize(setup.maxSamplesPerBlock);
    // The effect that makes the texts follows the rate, as a displayed value may depend on it.
    if (texts) texts->setSampleRate(setup.sampleRate);
    return kResultOk;
}

tresult Vst3Component::setProcessing(TBool state) {
    if (!instance) return kNotInitialized;
    // Stopping while inactive is already fulfilled; starting needs setActive first.
    if (!active) return state ? kNotInitialized : kResultOk;
    // A stop and a start begin anew, as a VST 2 host's suspend and resume; no allocation.
    if (state && !running) instance->resume();
    if (!state && running) instance->suspend();
    running = state != 0;
    return kResultOk;
}

// Takes the last point of each queue and ignores its offset, so a parameter changes once per
// block, before the audio: of five points, point 4 counts. Null or empty queues and unusable
// values are passed over.
void Vst3Component::takeParameterChanges(IParameterChanges* changes) {
    const int32 count = changes->getParameterCount();
    if (count <= 0) return;
    // -1 means no program change. The program's queue may come after those of other parameters, so
    // program and values are collected first and applied once the loop is done.
    int program = -1;
    for (int32 i = 0; i < count; ++i) {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (!queue) continue;
        const int32 points = queue->getPointCount();
        int32 offset = 0;
        ParamValue value = 0.0;
        if (points <= 0 || queue->getPoint(points - 1, &offset, &value) != kResultOk ||
            !usableNormalized(value))
            continue;
        const ParamID id = queue->getParameterId();
        if (id == parameters->programParameter())
            program = parameters->program(value);
        else if (parameters->isEffectParameter(id))
            pending.set(static_cast<int>(id), parameters->effectValue(id, value));
    }
    // The program first: values that come with it are meant to change it.
    if (program >= 0) instance->setProgram(program);
    // Values set before the program would be overwritten by it.
    if (!pending.empty()) pending.applyTo(*instance);
}

// Runs on the host's audio thread: changes first, then either the direct path or the one that
// fills in for missing channels and splits long blocks.
tresult Vst3Component::process(ProcessData* block) {
    if (!instance) return kNotInitialized;
    if (!block) return kInvalidArgument;
    ProcessData& data = *block;
    // Comes before the checks of length and activity, so changes are taken even with an empty
    // block or while inactive.
    if (data.inputParameterChanges) takeParameterChanges(data.inputParameterChanges);
    if (data.numSamples == 0) return kResultOk;  // a call that brings parameter changes only
    if (data.numSamples < 0 || data.symbolicSampleSize != kSample32) return kInvalidArgument;
    if (!active.load(std::memory_order_relaxed) || !bufferFrames) return kNotInitialized;
    // Active but stopped: a block that arrives without setProcessing(true) starts the effect
    // itself.
    if (!running.load(std::memory_order_relaxed)) {
        instance->resume();
        running = true;
    }
    const AudioBusBuffers* input = data.numInputs > 0 ? data.inputs : nullptr;
    AudioBusBuffers* output = data.numOutputs > 0 ? data.outputs : nullptr;
    // The usual block: both buses with both channels, no longer than announced.
    if (input && output && input->numChannels >= 2 && output->numChannels >= 2 &&
        data.numSamples <= bufferFrames && input->channelBuffers32 && output->channelBuffers32 &&
        input->channelBuffers32[0] && input->channelBuffers32[1] && output->channelBuffers32[0] &&
        output->channelBuffers32[1]) {
        instance->process(input->channelBuffers32, output->channelBuffers32, data.numSamples);
        // A set bit would tell the host that a channel is silent and may be skipped.
        output->silenceFlags = 0;
        return kResultOk;
    }
    float* in[2] = {silence.get(), silence.get()};
    float* out[2] = {discarded.get(), discarded.get()};
    bool inGiven[2] = {false, false}, outGiven[2] = {false, false};
    for (int c = 0; c < 2; ++c) {
        if (input && c < input->numChannels && input->channelBuffers32 &&
            input->channelBuffers32[c])
            in[c] = input->channelBuffers32[c], inGiven[c] = true;
        if (output && c < output->numChannels && output->channelBuffers32 &&
            output->channelBuffers32[c])
            out[c] = output->channelBuffers32[c], outGiven[c] = true;
    }
    // Blocks longer than the host announced go through in parts of the announced length.
    for (int32 done = 0; done < data.numSamples;) {
        // With 1024 frames announced, a block of 2500 goes through as 1024, 1024 and 452.
        const int32 frames = std::min<int32>(data.numSamples - done, bufferFrames);
        float *inputs[2], *outputs[2];
        for (int c = 0; c < 2; ++c) {
            inputs[c] = inGiven[c] ? in[c] + done : in[c];
            outputs[c] = outGiven[c] ? out[c] + done : out[c];
        }
        instance->process(inputs, outputs, frames);
        done += frames;
    }
    if (output) output->silenceFlags = 0;
    return kResultOk;
}

uint32 Vst3Component::getTailSamples() {
    // An analyser keeps measuring through silence.
    return plugin.description->kind == PluginKind::analyser ? kInfiniteTail : kNoTail;
}

tresult Vst3Component::setComponentState(IBStream* state) {
    // The component's own state, which the host has just read or set: the same effect.
    return loadState(state, false);
}

tresult Vst3Component::setControllerState(IBStream* state) {
    return loadState(state, true);
}

// The same data as getState, so either side's state can be read by the other.
tresult Vst3Component::getControllerState(IBStream* state) {
    return getState(state);
}

// Zero before initialize and after terminate, when there is no parameter table.
int32 Vst3Component::getParameterCount() {
    return parameters ? parameters->count() : 0;
}

tresult Vst3Component::getParameterInfo(int32 index, ParameterInfo* info) {
    if (!instance) return kNotInitialized;
    // parameters needs no test of its own: it is set and reset together with instance.
    if (index < 0 || index >= parameters->count() || !info) return kInvalidArgument;
    const auto id = static_cast<ParamID>(index);
    // Zeroed first, so fields not set below, such as the program's units, read as empty.
    std::memset(info, 0, sizeof *info);
    info->id = id;
    info->stepCount = parameters->stepCount(id);
    info->unitId = kRootUnitId;
    info->flags = parameters->flags(id);
    // The program is a parameter of the host's list but not of the effect, so the effect must not
    // be asked for its name or label.
    if (id == parameters->programParameter()) {
        copyText(info->title, "Program");
        copyText(info->shortTitle, "Program");
        info->defaultNormalizedValue = 0.0;
        return kResultOk;
    }
    char text[64];
    instance->parameterName(index, text);
    copyText(info->title, text);
    copyText(info->shortTitle, text);
    instance->parameterLabel(index, text);
    copyText(info->units, text);
    // From the values kept at initialize, not the current ones: a default must not move when the
    // user turns a knob.
    info->defaultNormalizedValue = parameters->normalized(id, defaults[index]);
    return kResultOk;
}

// Made on first use, since a host may not ask for texts at all. If it cannot be made the result is
// null, and the next call tries again.
EffectInstance* Vst3Component::textEffect() {
    if (!texts) {
        texts.reset(new (std::nothrow)
                        EffectInstance(plugin, setup.sampleRate, setup.maxSamplesPerBlock));
        if (texts && !texts->made()) texts.reset();
    }
    return texts.get();
}

// text must have room for at least 130 characters. The caller has checked the id and the value.
void Vst3Component::valueText(ParamID id, ParamValue value, char* text) {
    if (id == parameters->programParameter()) {
        instance->programName(parameters->program(value), text);
        return;
    }
    const int index = static_cast<int>(id);
    char display[64] = "", label[64] = "";
    if (EffectInstance* shown = textEffect()) {
        // The text of the value as the effect shows it beside the effect's other values.
        for (int i = 0; i < instance->parameterCount(); ++i) {
            const float now = instance->parameter(i);
            // Brings the second effect level with the playing one, setting just what differs. The
            // parameter asked about is left out because it gets its value right after the loop.
            if (i != index && shown->parameter(i) != now) shown->setParameter(i, now);
        }
        shown->setParameter(index, parameters->effectValue(id, value));
        shown->parameterDisplay(index, display);
        shown->parameterLabel(index, label);
    } else {
        // Without a second effect the normalized value itself is shown, one half as "0.500".
        std::snprintf(display, sizeof display, "%.3f", value);
    }
    // At most 63 characters each, a space and the end mark make 128, so nothing is cut. An empty
    // label leaves no trailing space.
    std::snprintf(text, 130, *label ? "%s %s" : "%s", display, label);
}

tresult Vst3Component::getParamStringByValue(ParamID id, ParamValue value, String128 string) {
    if (!instance) return kNotInitialized;
    if (!string || !parameters->known(id) || !usableNormalized(value)) return kInvalidArgument;
    char text[160] = "";
    valueText(id, value, text);
    copyText(string, 128, text);
    return kResultOk;
}

tresult Vst3Component::getParamValueByString(ParamID id, TChar* string, ParamValue* value) {
    if (!instance) return kNotInitialized;
    if (!string || !parameters->known(id) || !value) return kInvalidArgument;
    // Discrete parameters by the texts of their values; continuous ones have no way back
    // from the effect's texts.
    const int steps = parameters->stepCount(id);
    // A step count of zero is VST 3's mark of a continuous parameter.
    if (steps <= 0) return kResultFalse;
    const std::string wanted = utf8Of(string, 128);
    char text[160];
    for (int step = 0; step <= steps; ++step) {
        // A step count of n means n + 1 values: with 2 the candidates are 0, 0.5 and 1.
        const ParamValue candidate = static_cast<double>(step) / steps;
        valueText(id, candidate, text);
        // The whole text must match, label included and case as written. Where two values share a
        // text, the lower one is found.
        if (wanted == text) {
            *value = candidate;
            return kResultOk;
        }
    }
    return kResultFalse;
}

ParamValue Vst3Component::normalizedParamToPlain(ParamID id, ParamValue value) {
    if (!parameters || !parameters->known(id) || !usableNormalized(value)) return 0.0;
    return parameters->plain(id, value);
}

// The plain value goes to the table unchecked by usableNormalized, as its range is the parameter's
// own, not 0 to 1.
ParamValue Vst3Component::plainParamToNormalized(ParamID id, ParamValue plain) {
    if (!parameters || !parameters->known(id)) return 0.0;
    return parameters->normalizedOfPlain(id, plain);
}

// Read from the effect that plays, so changes taken in process and by a program show up here.
ParamValue Vst3Component::getParamNormalized(ParamID id) {
    if (!instance || !parameters->known(id)) return 0.0;
    if (id == parameters->programParameter())
        return parameters->normalizedProgram(instance->program());
    return parameters->normalized(id, instance->parameter(static_cast<int>(id)));
}

// Acts on the playing effect at once, unlike changes in process, which are gathered first.
tresult Vst3Component::setParamNormalized(ParamID id, ParamValue value) {
    if (!instance) return kNotInitialized;
    if (!parameters->known(id) || !usableNormalized(value)) return kInvalidArgument;
    if (id != parameters->programParameter()) {
        instance->setParameter(static_cast<int>(id), parameters->effectValue(id, value));
        return kResultOk;
    }
    const int program = parameters->program(value);
    // The host repeating the current program must not set off another restart.
    if (program == instance->program()) return kResultOk;
    instance->setProgram(program);
    // Every value changed with the program: the host reads them again. Not while the
    // host is doing so already.
    if (handler && !restarting) {
        // The host may call back into this method from within restartComponent; the flag keeps
        // that from sending a second restart inside the first.
        restarting = true;
        handler->restartComponent(kParamValuesChanged);
        restarting = false;
    }
    return kResultOk;
}

tresult Vst3Component::setComponentHandler(IComponentHandler* newHandler) {
    if (!instance) return kNotInitialized;
    if (newHandler == handler) return kResultTrue;
    // Open gestures end on the old handler, the one that was told of their beginning.
    endEditorGestures();
    // The new handler is held before the old one is let go. Null is allowed and leaves the
    // component without a handler.
    if (newHandler) newHandler->addRef();
    if (handler) handler->release();
    handler = newHandler;
    return kResultTrue;
}

// One view at a time: while one exists the answer is null. view is a plain pointer, so viewGone
// has to clear it before another can be made.
IPlugView* Vst3Component::createView(FIDString name) {
    if (!instance || !name || std::strcmp(name, kEditorViewName) != 0 || !instance->hasEditor() ||
        view)
        return nullptr;
    view = new (std::nothrow) Vst3EditorView(*this);
    return view;
}

// The comparison keeps a view that is not the current one from clearing the pointer.
void Vst3Component::viewGone(Vst3EditorView* gone) {
    if (view == gone) view = nullptr;
}

// Reports an edit made in the editor to the host; the effect's own value is not set here. Without
// a handler nothing is sent and no gesture opens.
void Vst3Component::editorEdited(int index, float value) {
    if (!handler || !parameters || index < 0 || index >= PendingParameters::kMaxParameters ||
        !parameters->isEffectParameter(static_cast<ParamID>(index)))
        return;
    const auto id = static_cast<ParamID>(index);
    // One bit per parameter: index 3 is bit value 8. The first edit sends beginEdit and later ones
    // just performEdit, until endEditorGestures. kMaxParameters must not exceed the bits of the
    // mask.
    if (!(openGestures & 1u << index)) {
        openGestures |= 1u << index;
        handler->beginEdit(id);
    }
    handler->performEdit(id, parameters->normalized(id, value));
}

// Runs up the mask until no bit is left: with 5, parameters 0 and 2 are ended.
void Vst3Component::endEditorGestures() {
    for (int index = 0; openGestures; ++index)
        if (openGestures & 1u << index) {
            // Cleared before the host is called, so a call back into this method does not end the
            // gesture twice. Without a handler the bits are still cleared, which lets the loop
            // finish.
            openGestures &= ~(1u << index);
            if (handler) handler->endEdit(static_cast<ParamID>(index));
        }
}

// Needs no effect, so it answers before initialize too.
tresult Vst3Component::getUnitInfo(int32 unitIndex, UnitInfo* info) {
    if (unitIndex != 0 || !info) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    info->id = kRootUnitId;
    info->parentUnitId = kNoParentUnitId;
    copyText(info->name, "Root");
    // Ties the root unit to the list that getProgramListInfo and getProgramName describe under the
    // same id.
    info->programListId = kProgramListId;
    return kResultOk;
}

tresult Vst3Component::getProgramListInfo(int32 listIndex, ProgramListInfo* info) {
    if (!instance) return kNotInitialized;
    if (listIndex != 0 || !info) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    info->id = kProgramListId;
    copyText(info->name, "Programs");
    info->programCount = instance->programCount();
    return kResultOk;
}

tresult Vst3Component::getProgramName(ProgramListID listId, int32 programIndex, String128 name) {
    if (!instance) return kNotInitialized;
    if (listId != kProgramListId || programIndex < 0 || programIndex >= instance->programCount() ||
        !name)
        return kInvalidArgument;
    char text[kVstMaxProgNameLen + 40];
    instance->programName(programIndex, text);
    copyText(name, 128, text);
    return kResultOk;
}

tresult Vst3Component::getProgramInfo(ProgramListID listId, int32 programIndex,
                                      const char8* attributeId, String128 attributeValue) {
    (void)listId, (void)programIndex, (void)attributeId, (void)attributeValue;
    return kResultFalse;
}

tresult Vst3Component::hasProgramPitchNames(ProgramListID listId, int32 programIndex) {
    (void)listId, (void)programIndex;
    // There is no event bus, so no notes arrive that could have names.
    return kResultFalse;
}

tresult Vst3Component::getProgramPitchName(ProgramListID listId, int32 programIndex,
                                           int16 midiPitch, String128 name) {
    (void)listId, (void)programIndex, (void)midiPitch, (void)name;
    return kResultFalse;
}

// With a single unit there is no selection to remember; the id is just checked.
tresult Vst3Component::selectUnit(UnitID unitId) {
    return unitId == kRootUnitId ? kResultOk : kInvalidArgument;
}

tresult Vst3Component::getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                    UnitID* unitId) {
    // Channels 0 and 1 are the two sides of the stereo bus, and both belong to the root unit.
    if (!isAudioBus(type, dir, busIndex) || channel < 0 || channel > 1 || !unitId)
        return kInvalidArgument;
    *unitId = kRootUnitId;
    return kResultOk;
}

// A single program cannot be loaded from a stream; the effect's state comes in through setState
// and setControllerState.
tresult Vst3Component::setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) {
    (void)listOrUnitId, (void)programIndex, (void)data;
    return kNotImplemented;
}
