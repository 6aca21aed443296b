// The check of VST 3's own calls on the module's first audio effect class, made here as a
// host makes it: what hosts do that kivhost's plug-in interface does not show (questions
// about interfaces the plug-in lacks, the speaker arrangements hosts offer, 64-bit samples
// asked about, blocks of no frames that only deliver parameter changes, state through
// streams that move a few bytes at a time, the references of every object handed over),
// and at the strict level what no careful host does (calls out of order, 64-bit setups
// after a refusal, null arguments, calls after terminate, a factory released once too
// often).
#include <cstring>
#include <memory>
#include <vector>

#include "host/validate/audio_buffers.h"
#include "host/validate/checks.h"
#include "host/vst3_host_objects.h"
#include "host/vst3_module.h"

using namespace vst3;

namespace {

constexpr SpeakerArrangement k51 = 0x3F;  // L R C LFE Ls Rs

std::string codeOf(tresult result) {
    return vst3ResultText(result);
}

// An identifier no interface has.
const Uid kUnknownIid = uidOf(0x4B697668, 0x6F737420, 0x76616C69, 0x64617465);

// What make fills and release empties. The three interface pointers are plain pointers that each
// stand for one reference, and no destructor gives them back, so release must be called before an
// Instance goes away. Members are destroyed in reverse order: module comes first here so that it
// goes last, after the host objects the plug-in's code was given.
struct Instance {
    std::unique_ptr<Vst3Module> module;
    Vst3HostApplication context;
    Vst3ComponentHandler handler;
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
    // True only when the controller came from a createInstance of its own. release then has to
    // terminate it separately.
    bool separate = false;
    int inputBuses = 0, outputBuses = 0;
    // One entry per audio bus in bus order, so the sizes match inputBuses and outputBuses. Block
    // lays out its buffers from these.
    std::vector<int32> inputChannels, outputChannels;
};

void make(const ValidateContext& context, Instance& made) {
    std::string error;
    during("loading the module and taking its factory");
    made.module = Vst3Module::load(context.plugin, error);
    // made.module is used on the next line without another test, so this relies on failCheck not
    // returning. The same holds for the failures below.
    if (!made.module) failCheck(error);
    IPluginFactory* factory = made.module->factory();
    PClassInfo info{};
    bool found = false;
    // The loop stops at the first match and leaves info filled for that class, whose cid is used
    // below. Clearing info in each round keeps one class's data from being taken for the next.
    for (int32 i = 0; i < factory->countClasses() && !found; ++i) {
        std::memset(&info, 0, sizeof info);
        // The comparison is bounded by the size of the field, so a category without a terminator
        // cannot make it read beyond the record.
        found = factory->getClassInfo(i, &info) == kResultOk &&
                std::strncmp(info.category, kAudioModuleClass, sizeof info.category) == 0;
    }
    if (!found) failCheck("the module offers no audio effect class");
    void* object = nullptr;
    during("createInstance, then initialize", "the first audio effect class");
    tresult result = factory->createInstance(info.cid, IComponent::iid.bytes, &object);
    if (result != kResultOk || !object)
        failCheck("createInstance of the component answered " + codeOf(result));
    // createInstance handed over one reference, which the component pointer now holds; release
    // gives it back last. The host application passed to initialize must outlive the component.
    made.component = static_cast<IComponent*>(object);
    result = made.component->initialize(&made.context);
    if (result != kResultOk) failCheck("initialize answered " + codeOf(result));
    object = nullptr;
    // A successful queryInterface adds a reference, so the processor pointer holds its own and
    // needs its own release, even if it is the same object as the component.
    if (made.component->queryInterface(IAudioProcessor::iid.bytes, &object) != kResultOk || !object)
        failCheck("the component is no audio processor");
    made.processor = static_cast<IAudioProcessor*>(object);
    object = nullptr;
    if (made.component->queryInterface(IEditController::iid.bytes, &object) == kResultOk &&
        object) {
        // Component and controller are one object here. It has been initialized already, so the
        // pointer only adds a reference, and separate stays false.
        made.controller = static_cast<IEditController*>(object);
    } else {
        // The component names another class for its controller. If it names none or the class
        // cannot be made, controller stays null, and the later steps test for that before they use
        // it.
        TUID controllerClass = {};
        object = nullptr;
        during("createInstance, then initialize", "the component's controller class");
        if (made.component->getControllerClassId(controllerClass) == kResultOk &&
            factory->createInstance(controllerClass, IEditController::iid.bytes, &object) ==
                kResultOk &&
            object) {
            made.controller = static_cast<IEditController*>(object);
            made.separate = true;
            made.controller->initialize(&made.context);
        }
    }
    // Either kind of controller gets the handler. The plug-in may keep a reference to it, which
    // release asks back.
    if (made.controller) made.controller->setComponentHandler(&made.handler);
    made.inputBuses = made.component->getBusCount(kAudio, kInput);
    made.outputBuses = made.component->getBusCount(kAudio, kOutput);
    for (bool input : {true, false}) {
        const int buses = input ? made.inputBuses : made.outputBuses;
        for (int b = 0; b < buses; ++b) {
            // The record is zeroed because the answer of getBusInfo is not looked at: a bus that
            // fills nothing in counts as 0 channels. A count below 0 is taken as 0 too, so Block's
            // sums cannot shrink.
            BusInfo bus{};
            made.component->getBusInfo(kAudio, input ? kInput : kOutput, b, &bus);
            (input ? made.inputChannels : made.outputChannels)
                .push_back(bus.channelCount > 0 ? bus.channelCount : 0);
            // The buses are switched on here, before the component is set active, and stay on for
            // all that follows.
            made.component->activateBus(kAudio, input ? kInput : kOutput, b, true);
        }
    }
}

// Frees what make made, as a host does, and judges the references: the plug-in gave back
// every one of the host's objects it took, no more often, and its own count ends at 0.
void release(Instance& made) {
    during("setComponentHandler(nullptr), terminate and release");
    // Taking the handler away first lets the plug-in give back its reference while the controller
    // still lives.
    if (made.controller) made.controller->setComponentHandler(nullptr);
    // A separate controller had its own initialize and so needs its own terminate. In a combined
    // object the component's terminate below serves both, and here only the reference from
    // queryInterface goes back.
    if (made.separate) {
        made.controller->terminate();
        made.controller->release();
    } else if (made.controller) {
        made.controller->release();
    }
    // This reference goes before the component's own, so that the release below is the last one
    // and can be expected to answer 0. One reference forgotten in make or askInterface would show
    // there as 1.
    made.processor->release();
    made.component->terminate();
    const uint32 left = made.component->release();
    expect(left == 0, "the component's last release answered " + std::to_string(left) +
                          " references left, not 0");
    expect(
        !made.context.references.releasedTooOften() && !made.handler.references.releasedTooOften(),
        "the plug-in released the host's application or component handler more often than it "
        "took them");
    // Read only after both objects have been terminated and released, since until then the plug-in
    // may rightly hold these references. The failure text adds up both counts.
    expect(made.context.references.held() == 0 && made.handler.references.held() == 0,
           "the plug-in keeps " +
               std::to_string(made.context.references.held() + made.handler.references.held()) +
               " references to the host's objects after its terminate and release");
}

// The answer is returned and not judged, because some callers expect a refusal and others only
// want the plug-in to survive.
tresult setup(IAudioProcessor* processor, int32 sampleSize, int32 block, double rate) {
    ProcessSetup given{kRealtime, sampleSize, block, rate};
    return processor->setupProcessing(&given);
}

// A block through buffers of the buses' channels, guarded; answers the plug-in's result.
struct Block {
    // The buffers are sized once, from the channel counts make recorded, so the buses must have
    // that arrangement whenever run is called. capacity is the largest number of frames a run may
    // ask for. A capacity below 1 is raised to 1.
    Block(Instance& made, int capacity)
        : made(made),
          buffers(total(made.inputChannels), total(made.outputChannels),
                  capacity > 0 ? capacity : 1),
          inputs(made.inputChannels.size()),
          outputs(made.outputChannels.size()) {}
    // Buses of 2 and 1 channels share 3 channel pointers in one row, which run divides up again.
    static int total(const std::vector<int32>& channels) {
        int sum = 0;
        for (int32 c : channels) sum += c;
        return sum;
    }
    tresult run(int frames, const std::string& values, bool finite,
                IParameterChanges* changes = nullptr, bool withBuses = true) {
        // A negative count is armed as 0 here, while the plug-in is given the number as it is
        // below.
        buffers.arm(frames > 0 ? frames : 0);
        float** in = buffers.inputs();
        float** out = buffers.outputs();
        int at = 0;
        // The step adds the current bus's channels to at and only then moves b on. With buses of 2
        // and 1 channels, the first bus starts at pointer 0 and the second at pointer 2. The order
        // matters, since the count must come from the bus just filled.
        for (size_t b = 0; b < inputs.size(); at += made.inputChannels[b++]) {
            inputs[b] = AudioBusBuffers{};
            inputs[b].numChannels = made.inputChannels[b];
            inputs[b].channelBuffers32 = in + at;
        }
        at = 0;
        for (size_t b = 0; b < outputs.size(); at += made.outputChannels[b++]) {
            outputs[b] = AudioBusBuffers{};
            outputs[b].numChannels = made.outputChannels[b];
            outputs[b].channelBuffers32 = out + at;
        }
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = frames;
        // Without buses both counts are 0 and both pointers null, as they also are for a plug-in
        // that has no buses. The records filled above are then simply not passed on.
        data.numInputs = withBuses ? static_cast<int32>(inputs.size()) : 0;
        data.numOutputs = withBuses ? static_cast<int32>(outputs.size()) : 0;
        data.inputs = withBuses && !inputs.empty() ? inputs.data() : nullptr;
        data.outputs = withBuses && !outputs.empty() ? outputs.data() : nullptr;
        data.inputParameterChanges = changes;
        during("process() of " + std::to_string(frames) + " samples", values);
        const tresult result = made.processor->process(&data);
        // With 0 frames or fewer only the plug-in's answer goes back to the caller. Otherwise
        // stray writes are judged whatever the answer was, but the output's values only if the
        // caller asked for that and the plug-in answered kResultOk.
        if (frames > 0) {
            const std::string damage = buffers.damage(frames);
            if (!damage.empty()) failCheck("process() wrote outside its buffers: " + damage);
            if (finite && result == kResultOk) {
                const std::string bad = buffers.nonFinite(frames);
                if (!bad.empty()) failCheck("process() gave non-finite output: " + bad);
            }
        }
        return result;
    }
    // A reference, so the Instance must outlive the Block.
    Instance& made;
    ChannelBuffers buffers;
    std::vector<AudioBusBuffers> inputs, outputs;
};

std::vector<SpeakerArrangement> arrangementsOf(Instance& made, BusDirection direction) {
    std::vector<SpeakerArrangement> arrangements;
    const int buses = direction == kInput ? made.inputBuses : made.outputBuses;
    for (int b = 0; b < buses; ++b) {
        SpeakerArrangement arrangement = 0;
        // The answer is not looked at: a bus whose arrangement the plug-in does not fill in is
        // listed as 0. One entry per bus in order lets the caller compare whole lists.
        made.processor->getBusArrangement(direction, b, &arrangement);
        arrangements.push_back(arrangement);
    }
    return arrangements;
}

// Asks for an interface by identifier, judging the answer as the interface defines it.
void askInterface(FUnknown* object, const char* which) {
    // Points at itself so that it starts out not null. A plug-in that refuses but does not clear
    // the pointer is then caught below; starting from null would hide that.
    void* obj = reinterpret_cast<void*>(&obj);
    during("queryInterface()", std::string("an identifier no interface has, of the ") + which);
    const tresult result = object->queryInterface(kUnknownIid.bytes, &obj);
    expect(result == kNoInterface, std::string("queryInterface of an unknown identifier on the ") +
                                       which + " answered " + codeOf(result) +
                                       ", not kNoInterface");
    expect(obj == nullptr, std::string("queryInterface of an unknown identifier on the ") + which +
                               " left the object pointer set");
    // Each interface handed out is one more reference, given back by its release.
    object->addRef();
    // The count can only be read from an answer, so a reference is added and given back to learn
    // it. With 3 held, addRef makes 4 and this release answers 3.
    const uint32 before = object->release();
    obj = nullptr;
    during("queryInterface(), then release()", std::string("FUnknown of the ") + which);
    // The new reference has to go at once, or the count would no longer reach 0 in the function
    // release. With 3 before, the query makes 4 and its release answers 3 again. A query that
    // fails is not judged here.
    if (object->queryInterface(FUnknown::iid.bytes, &obj) == kResultOk && obj) {
        const uint32 after = static_cast<FUnknown*>(obj)->release();
        expect(after == before, std::string("the ") + which + " counted " + std::to_string(before) +
                                    " references, then " + std::to_string(after) +
                                    " after a queryInterface and its release");
    }
}

// The state through streams that move a few bytes a call, as some hosts' streams do: the
// same bytes as through one that moves them all, taken back as they are.
void statePieces(Instance& made) {
    // The state written here in one go is what both piece sizes are compared with and what is
    // loaded again. A plug-in that gives no state ends the check without a failure.
    Vst3MemoryStream whole;
    during("getState()", "into a stream that takes every byte at once");
    if (made.component->getState(&whole) != kResultOk) return;
    for (size_t piece : {size_t(1), size_t(7)}) {
        const std::string values = "a stream that moves " + std::to_string(piece) +
                                   (piece == 1 ? " byte" : " bytes") + " a call";
        Vst3MemoryStream pieces;
        // A call may now move fewer bytes than the plug-in asked for, so it has to go on from the
        // count it is told. With 7 a call, a state of 10 bytes takes a call of 7 and one of 3.
        pieces.pieceBytes = piece;
        during("getState()", values);
        const tresult saved = made.component->getState(&pieces);
        expect(saved == kResultOk, "getState into " + values + " answered " + codeOf(saved));
        // This needs a state that reads the same each time while nothing changes, and also after
        // the setState of the round before.
        expect(pieces.bytes() == whole.bytes(),
               "getState into " + values + " wrote " + std::to_string(pieces.bytes().size()) +
                   " bytes, another state than the " + std::to_string(whole.bytes().size()) +
                   " it writes at once");
        // Reads the whole state and not the one written in pieces.
        Vst3MemoryStream from(whole.bytes());
        from.pieceBytes = piece;
        during("setState()", values);
        const tresult loaded = made.component->setState(&from);
        expect(loaded == kResultOk, "setState from " + values + " answered " + codeOf(loaded));
        // Both streams are local to the round. A reference the plug-in kept would point at a
        // destroyed object in the next round, so the counts are judged before the streams go.
        expect(from.references.held() == 0 && pieces.references.held() == 0 &&
                   !from.references.releasedTooOften() && !pieces.references.releasedTooOften(),
               "the plug-in kept or released too often a state stream of the host's");
    }
}

}  // namespace

void checkVst3Calls(const ValidateContext& context) {
    Instance made;
    make(context, made);
    askInterface(made.component, "component");
    askInterface(made.processor, "audio processor");
    if (made.controller) askInterface(made.controller, "edit controller");

    // 64-bit samples, asked about as hosts ask: a yes or a no.
    during("canProcessSampleSize()", "32-bit samples");
    expect(made.processor->canProcessSampleSize(kSample32) == kResultTrue,
           "canProcessSampleSize does not take 32-bit samples");
    during("canProcessSampleSize()", "64-bit samples");
    // Kept for the strict part below, where only a plug-in that answered no here has to refuse
    // 64-bit setups and blocks.
    const tresult doubles = made.processor->canProcessSampleSize(kSample64);
    expect(doubles == kResultTrue || doubles == kResultFalse,
           "canProcessSampleSize of 64-bit samples answered " + codeOf(doubles));

    // The arrangements hosts offer, mono and 5.1 among them: refused, the buses keep theirs;
    // taken, they have the new one. The plug-in's own arrangement is taken back.
    const auto ins = arrangementsOf(made, kInput), outs = arrangementsOf(made, kOutput);
    const struct {
        const char* what;
        SpeakerArrangement in, out;
    } offers[] = {{"mono in and out", kMono, kMono},
                  {"mono in, stereo out", kMono, kStereo},
                  {"5.1 in and out", k51, k51}};
    for (const auto& offer : offers) {
        // An offer has one input and one output bus, so a plug-in with other bus counts gets none
        // of them. The sizes do not change in the loop: either every offer is made or none is.
        if (ins.size() != 1 || outs.size() != 1) break;
        // Copies are passed because the call takes pointers that can be written through; the offer
        // itself stays as it was for the comparison.
        SpeakerArrangement in = offer.in, out = offer.out;
        during("setBusArrangements()", offer.what);
        const tresult result = made.processor->setBusArrangements(&in, 1, &out, 1);
        const auto nowIn = arrangementsOf(made, kInput), nowOut = arrangementsOf(made, kOutput);
        // A yes has to show in the buses: after "mono in, stereo out" is taken, getBusArrangement
        // must tell kMono for the input and kStereo for the output.
        if (result == kResultTrue)
            expect(nowIn.front() == offer.in && nowOut.front() == offer.out,
                   std::string("setBusArrangements took ") + offer.what +
                       " but getBusArrangement tells another");
        else
            expect(nowIn == ins && nowOut == outs, std::string("setBusArrangements refused ") +
                                                       offer.what +
                                                       " but the buses' arrangement changed");
    }
    {
        // An offer that was taken has changed the channels of the buses. This puts them back to
        // what make recorded, which the buffers of Block below are laid out for, so it must come
        // before any processing.
        std::vector<SpeakerArrangement> in = ins, out = outs;
        during("setBusArrangements()", "the plug-in's own arrangements");
        const tresult result = made.processor->setBusArrangements(
            in.data(), static_cast<int32>(in.size()), out.data(), static_cast<int32>(out.size()));
        expect(result == kResultTrue,
               "setBusArrangements refused the plug-in's own arrangements: " + codeOf(result));
    }

    // Processing, with blocks of no samples that only deliver parameter changes (with the
    // buffers, and without buses as some hosts send them).
    const tresult set = setup(made.processor, kSample32, 512, 44100.0);
    during("setupProcessing()", "44100 Hz, blocks of 512, 32-bit samples");
    expect(set == kResultOk, "setupProcessing at 44100 Hz, blocks of 512 answered " + codeOf(set));
    during("setActive(true), setProcessing(true)", "44100 Hz, blocks of 512");
    // The order is setup, then active, then processing, and the way back below is the reverse.
    expect(made.component->setActive(true) == kResultOk, "setActive(true) refused");
    made.processor->setProcessing(true);
    Block block(made, 512);
    std::mt19937 random(context.seed);
    Vst3ParameterChanges changes;
    // Without a controller there are no parameters to ask about. The blocks are still sent, with
    // an empty list of changes.
    const int32 parameters = made.controller ? made.controller->getParameterCount() : 0;
    for (int round = 0; round < 6; ++round) {
        changes.clear();
        for (int32 i = 0; i < parameters; ++i) {
            ParameterInfo info{};
            if (made.controller->getParameterInfo(i, &info) != kResultOk) continue;
            // Parameters that change the program are left out, so the rounds do not ask for
            // another program.
            if (info.flags & ParameterInfo::kIsProgramChange) continue;
            changes.add(info.id, 0, laneValue(random));
        }
        // No samples are asked for, but the buses are there. The same changes are delivered again
        // below without buses, so a plug-in gets each value twice in a round.
        const tresult flushed =
            block.run(0, "44100 Hz, a change of every parameter, no samples", true, &changes);
        expect(flushed == kResultOk,
               "process() of no samples with parameter changes answered " + codeOf(flushed));
        const tresult bare =
            block.run(0, "44100 Hz, no samples and no buses", true, &changes, false);
        expect(bare == kResultOk, "process() of no samples without buses answered " + codeOf(bare));
        block.buffers.fillInputs(random);
        // The length lies between 1 and 512: a remainder of 0 gives 1 frame and 511 gives 512, the
        // capacity of block. This shows that normal processing goes on after the empty blocks and
        // that the output is finite.
        const tresult result = block.run(1 + static_cast<int>(random() % 512),
                                         "44100 Hz, after a block of no samples", true);
        expect(result == kResultOk, "process() answered " + codeOf(result));
    }
    during("setProcessing(false), setActive(false)");
    made.processor->setProcessing(false);
    made.component->setActive(false);
    // Done while the plug-in is inactive, after the changes above have moved its parameters.
    statePieces(made);

    if (context.strict) {
        // What no careful host does: each may be refused; the plug-in survives, keeps to
        // its buffers, gives the refusals the interface names and still works afterwards.
        block.buffers.fillInputs(random);
        // The answer is dropped and the output may hold anything; what is judged is that nothing
        // is written outside the buffers.
        block.run(256, "before setActive(true)", false);
        during("setProcessing(true)", "before setActive(true)");
        made.processor->setProcessing(true);
        made.processor->setProcessing(false);
        if (doubles == kResultFalse) {
            const tresult result = setup(made.processor, kSample64, 512, 44100.0);
            expect(result != kResultOk,
                   "setupProcessing took 64-bit samples, which canProcessSampleSize refused");
        }
        during("setupProcessing()", "a null setup");
        expect(made.processor->setupProcessing(nullptr) != kResultOk,
               "setupProcessing of a null setup answered kResultOk");
        during("initialize()", "a second time");
        // The answer is free, but release calls terminate only once, and the host's references
        // must still balance then. A plug-in that takes the context twice has to give it back
        // twice.
        made.component->initialize(&made.context);
        // Puts a 32-bit setup in force again after the 64-bit and null ones, before the plug-in is
        // set active.
        setup(made.processor, kSample32, 512, 44100.0);
        during("setActive(true) twice, setProcessing(true) twice");
        made.component->setActive(true);
        made.component->setActive(true);
        made.processor->setProcessing(true);
        made.processor->setProcessing(true);
        during("process()", "a null ProcessData");
        expect(made.processor->process(nullptr) != kResultOk,
               "process of a null ProcessData answered kResultOk");
        // The plug-in sees numSamples as -5 together with real buffers, and has to refuse it.
        expect(block.run(-5, "a block of -5 samples", false) != kResultOk,
               "process of -5 samples answered kResultOk");
        if (doubles == kResultFalse) {
            // The record is zeroed, so it has no buses and no buffers. A plug-in that ignores the
            // sample size finds nothing to write to, and only its answer is judged.
            ProcessData data{};
            data.symbolicSampleSize = kSample64;
            data.numSamples = 64;
            during("process()", "64-bit samples, which canProcessSampleSize refused");
            expect(made.processor->process(&data) != kResultOk,
                   "process of 64-bit samples, which canProcessSampleSize refused, answered "
                   "kResultOk");
        }
        during("setupProcessing() and setBusArrangements()", "while active");
        // Neither this nor the arrangement call below is judged, since a plug-in may refuse both
        // while it is active. The arrangement is the plug-in's own, so the channel counts still
        // fit block if it is taken.
        setup(made.processor, kSample32, 256, 48000.0);
        {
            std::vector<SpeakerArrangement> in = ins, out = outs;
            made.processor->setBusArrangements(in.data(), static_cast<int32>(in.size()), out.data(),
                                               static_cast<int32>(out.size()));
        }
        during("queryInterface()", "a null object pointer");
        // There is no place to put the pointer, so a plug-in that answered kResultOk would have
        // counted a reference nobody can give back.
        expect(made.component->queryInterface(IComponent::iid.bytes, nullptr) != kResultOk,
               "queryInterface into a null pointer answered kResultOk");
        during("getState() and setState()", "null streams");
        made.component->getState(nullptr);
        made.component->setState(nullptr);
        made.processor->setProcessing(false);
        made.component->setActive(false);
        made.component->setActive(false);
        // Still works.
        setup(made.processor, kSample32, 512, 44100.0);
        // The setup at 44100 Hz comes first, while inactive, because the one at 48000 Hz with
        // blocks of 256 may have been taken. Without it the 512 frames below could be more than
        // the plug-in was set up for.
        made.component->setActive(true);
        made.processor->setProcessing(true);
        block.buffers.fillInputs(random);
        const tresult again = block.run(512, "a proper start after the careless calls", true);
        expect(again == kResultOk, "process() after a proper start answered " + codeOf(again) +
                                       " after the careless calls");
        made.processor->setProcessing(false);
        made.component->setActive(false);
    }
    // The plug-in's objects go before the factory is tried below, and in any case before made and
    // its module are destroyed.
    release(made);
    if (context.strict) {
        // The factory released once more than it was taken: the module's own reference
        // goes, which a plug-in that never counts below zero survives.
        IPluginFactory* factory = made.module->factory();
        during("the factory's addRef(), then release() twice");
        // Starting from a count of 1, the four calls give 2, 1, 0 and 1, so the factory ends with
        // the count it began with.
        factory->addRef();
        factory->release();
        factory->release();
        factory->addRef();
    }
    // made goes out of scope after this line, and its module, being the first member, is the last
    // part of it to be destroyed.
    during("the module's exit and unloading");
}
