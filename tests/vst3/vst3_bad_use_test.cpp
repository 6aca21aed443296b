// Hosts that use the interface wrongly get the result code that says so, and nothing
// breaks: calls in the wrong order, formats the plug-ins do not process, arrangements other
// than stereo, empty and odd blocks, unknown interfaces and indices, null arguments; and
// the plug-in takes and gives back the host's objects exactly as often as it should.
#include <gtest/gtest.h>

#include <functional>

#include "tests/vst3/vst3_fixture.h"
#include "vst3/vst3_text.h"

using namespace vst3;

namespace {

// One call and the result code it must give; what names the row when it fails. The call gets the
// whole fixture, so a row can go to the component, the processor, the controller or the units.
struct BadUse {
    const char* what;
    std::function<tresult(Vst3Fixture&)> call;
    tresult expected;
};

constexpr SpeakerArrangement k51 = 0x3F;  // L R C LFE Ls Rs

// Takes vectors so that a row can write its buses as a list. The counts come from the sizes, so {}
// asks for zero buses rather than passing a wrong count.
tresult arrange(Vst3Fixture& plugin, std::vector<SpeakerArrangement> ins,
                std::vector<SpeakerArrangement> outs) {
    return plugin.processor->setBusArrangements(ins.data(), static_cast<int32>(ins.size()),
                                                outs.data(), static_cast<int32>(outs.size()));
}

// The setup lives just for the call, so the plug-in has to copy what it wants to keep.
tresult setup(Vst3Fixture& plugin, int32 sampleSize, int32 block, double rate) {
    ProcessSetup given{kRealtime, sampleSize, block, rate};
    return plugin.processor->setupProcessing(&given);
}

// A block of frames into buffers of 8192 frames, with the sample size and buses given.
tresult block(Vst3Fixture& plugin, int32 frames, int32 sampleSize = kSample32, int inputs = 1,
              int outputs = 1, int channels = 2, bool nullChannel = false) {
    // Shared by all calls and as long as the largest block a row asks for, so the row of 8192
    // frames stays inside the buffers although it exceeds the 512 announced.
    static StereoBuffer in(8192), out(8192);
    // There are two pointers a side, so channels must not be above 2. nullChannel takes away the
    // right channel of both input and output.
    float* inPointers[2] = {in.left.data(), nullChannel ? nullptr : in.right.data()};
    float* outPointers[2] = {out.left.data(), nullChannel ? nullptr : out.right.data()};
    AudioBusBuffers inBus{}, outBus{};
    inBus.numChannels = outBus.numChannels = channels;
    inBus.channelBuffers32 = inPointers;
    outBus.channelBuffers32 = outPointers;
    ProcessData data{};
    data.symbolicSampleSize = sampleSize;
    data.numSamples = frames;
    data.numInputs = inputs;
    data.numOutputs = outputs;
    // A side without buses gets a null pointer as well as a zero count. With 0 frames and no buses
    // on either side this is the call a host makes just to flush parameters.
    data.inputs = inputs ? &inBus : nullptr;
    data.outputs = outputs ? &outBus : nullptr;
    return plugin.processor->process(&data);
}

// Runs two tables on one instance, before and after start. The rows share that instance, so their
// order counts: whatever a row changes is still so for the next one.
TEST(Vst3BadUse, GetsTheRightResultAndBreaksNothing) {
    // These rows meet a component that is initialised but not active, which is why a further
    // initialize is refused and process with frames gives kNotInitialized. The flush at the end,
    // with no frames and no buses, is accepted even in this state.
    const std::vector<BadUse> beforeStart = {
        {"process before setActive", [](Vst3Fixture& p) { return block(p, 64); }, kNotInitialized},
        {"setProcessing before setActive",
         [](Vst3Fixture& p) { return p.processor->setProcessing(true); }, kNotInitialized},
        {"setupProcessing with 64-bit samples",
         [](Vst3Fixture& p) { return setup(p, kSample64, 512, 44100.0); }, kResultFalse},
        {"setupProcessing at no rate", [](Vst3Fixture& p) { return setup(p, kSample32, 512, 0.0); },
         kInvalidArgument},
        {"setupProcessing in blocks of none",
         [](Vst3Fixture& p) { return setup(p, kSample32, 0, 44100.0); }, kInvalidArgument},
        {"setupProcessing without a setup",
         [](Vst3Fixture& p) { return p.processor->setupProcessing(nullptr); }, kInvalidArgument},
        {"canProcessSampleSize 64",
         [](Vst3Fixture& p) { return p.processor->canProcessSampleSize(kSample64); }, kResultFalse},
        {"canProcessSampleSize 32",
         [](Vst3Fixture& p) { return p.processor->canProcessSampleSize(kSample32); }, kResultTrue},
        {"mono in and out", [](Vst3Fixture& p) { return arrange(p, {kMono}, {kMono}); },
         kResultFalse},
        {"mono in, stereo out", [](Vst3Fixture& p) { return arrange(p, {kMono}, {kStereo}); },
         kResultFalse},
        {"5.1 in and out", [](Vst3Fixture& p) { return arrange(p, {k51}, {k51}); }, kResultFalse},
        {"two stereo inputs",
         [](Vst3Fixture& p) {
             return arrange(p, {kStereo, kStereo}, {kStereo});
         },
         kResultFalse},
        {"no buses", [](Vst3Fixture& p) { return arrange(p, {}, {}); }, kResultFalse},
        {"arrangements missing",
         [](Vst3Fixture& p) { return p.processor->setBusArrangements(nullptr, 1, nullptr, 1); },
         kInvalidArgument},
        {"stereo in and out", [](Vst3Fixture& p) { return arrange(p, {kStereo}, {kStereo}); },
         kResultTrue},
        {"a second initialize", [](Vst3Fixture& p) { return p.component->initialize(&p.context); },
         kResultFalse},
        {"bus info of a second bus",
         [](Vst3Fixture& p) {
             BusInfo info{};
             return p.component->getBusInfo(kAudio, kInput, 1, &info);
         },
         kInvalidArgument},
        {"bus info of an event bus",
         [](Vst3Fixture& p) {
             BusInfo info{};
             return p.component->getBusInfo(kEvent, kInput, 0, &info);
         },
         kInvalidArgument},
        {"bus info into nothing",
         [](Vst3Fixture& p) { return p.component->getBusInfo(kAudio, kInput, 0, nullptr); },
         kInvalidArgument},
        {"an arrangement of a bus there is not",
         [](Vst3Fixture& p) {
             // The one output bus has index 0, so index 3 is out of range.
             SpeakerArrangement arrangement = 0;
             return p.processor->getBusArrangement(kOutput, 3, &arrangement);
         },
         kInvalidArgument},
        {"activating a bus there is not",
         [](Vst3Fixture& p) { return p.component->activateBus(kAudio, kOutput, 1, true); },
         kInvalidArgument},
        {"an unknown io mode", [](Vst3Fixture& p) { return p.component->setIoMode(7); },
         kInvalidArgument},
        {"a view of another name",
         [](Vst3Fixture& p) {
             // createView returns a pointer and no result code; null is turned into kResultFalse
             // so that the row fits the table.
             return p.controller->createView("other") ? kResultOk : kResultFalse;
         },
         kResultFalse},
        {"a view without a name",
         [](Vst3Fixture& p) {
             return p.controller->createView(nullptr) ? kResultOk : kResultFalse;
         },
         kResultFalse},
        {"a unit there is not",
         [](Vst3Fixture& p) {
             UnitInfo info{};
             return p.units->getUnitInfo(1, &info);
         },
         kInvalidArgument},
        {"an unknown interface",
         [](Vst3Fixture& p) {
             // Starts as a non-null pointer to show whether queryInterface clears it. If &p were
             // still there afterwards, the row would return kInternalError and fail, even with the
             // right result code. IRunLoop is an interface of the host's side, so the component
             // has none to give.
             void* obj = &p;
             const tresult result = p.component->queryInterface(IRunLoop::iid.bytes, &obj);
             return obj ? kInternalError : result;
         },
         kNoInterface},
        {"a process call that only flushes",
         [](Vst3Fixture& p) { return block(p, 0, kSample32, 0, 0); }, kResultOk},
    };
    // These rows meet a component that is active and processing. Missing buses, missing channels
    // and mono buses are accepted, as is a block over the announced length; a negative count,
    // 64-bit samples and null data are refused. The stereo arrangement that gave kResultTrue in
    // the first table gives kResultFalse here, since the set-up may not change while active.
    const std::vector<BadUse> whileActive = {
        {"a block of no frames", [](Vst3Fixture& p) { return block(p, 0); }, kResultOk},
        {"a block of no frames without buffers",
         [](Vst3Fixture& p) { return block(p, 0, kSample32, 0, 0); }, kResultOk},
        {"a block of negative frames", [](Vst3Fixture& p) { return block(p, -5); },
         kInvalidArgument},
        {"a block of 64-bit samples", [](Vst3Fixture& p) { return block(p, 64, kSample64); },
         kInvalidArgument},
        {"a block longer than announced", [](Vst3Fixture& p) { return block(p, 8192); }, kResultOk},
        {"a block without inputs", [](Vst3Fixture& p) { return block(p, 64, kSample32, 0, 1); },
         kResultOk},
        {"a block without outputs", [](Vst3Fixture& p) { return block(p, 64, kSample32, 1, 0); },
         kResultOk},
        {"a block of mono buses", [](Vst3Fixture& p) { return block(p, 64, kSample32, 1, 1, 1); },
         kResultOk},
        {"a block with a channel missing",
         [](Vst3Fixture& p) { return block(p, 64, kSample32, 1, 1, 2, true); }, kResultOk},
        {"process without data", [](Vst3Fixture& p) { return p.processor->process(nullptr); },
         kInvalidArgument},
        {"setupProcessing while active",
         [](Vst3Fixture& p) { return setup(p, kSample32, 256, 48000.0); }, kResultFalse},
        {"arrangements while active",
         [](Vst3Fixture& p) { return arrange(p, {kStereo}, {kStereo}); }, kResultFalse},
        {"setActive twice", [](Vst3Fixture& p) { return p.component->setActive(true); }, kResultOk},
        {"setProcessing twice", [](Vst3Fixture& p) { return p.processor->setProcessing(true); },
         kResultOk},
    };
    Vst3Fixture plugin("Kiv_Spatiora");
    ASSERT_TRUE(plugin.made());
    // EXPECT lets the loop go on after a failure, so one run reports all wrong rows.
    for (const BadUse& use : beforeStart) EXPECT_EQ(use.call(plugin), use.expected) << use.what;
    // Must come between the tables: once started, the first table's process call would no longer
    // give kNotInitialized.
    plugin.start(44100.0, 512);
    for (const BadUse& use : whileActive) EXPECT_EQ(use.call(plugin), use.expected) << use.what;
    // And the plug-in still processes as it should.
    StereoBuffer in = testSignal(512), out(512);
    // Same block length as in start: the refused setup of 256 frames at 48000 Hz must not have
    // taken effect or left the processor unusable.
    EXPECT_EQ(plugin.run(in, out, 0, 512), kResultOk);
}

// Works without the fixture, because the fixture hands out an instance that is already
// initialised. Here the test makes the object, asks for its interfaces and gives back the
// references by hand. The same refusals are checked in two rounds, so an instance that was
// terminated must behave like a new one.
TEST(Vst3BadUse, AnInstanceNotInitialisedOrTerminatedRefusesItsWork) {
    std::string error;
    auto module = Vst3Module::load(vst3BundlePath("Kiv_Balvetta"), error);
    ASSERT_TRUE(module) << error;
    PClassInfo info{};
    ASSERT_EQ(module->factory()->getClassInfo(0, &info), kResultOk);
    void* made = nullptr;
    ASSERT_EQ(module->factory()->createInstance(info.cid, IComponent::iid.bytes, &made), kResultOk);
    auto* component = static_cast<IComponent*>(made);
    // Used for both queries. The interfaces may sit at different addresses within the object, so
    // each void pointer is cast to the very interface that was asked for.
    void* other = nullptr;
    ASSERT_EQ(component->queryInterface(IAudioProcessor::iid.bytes, &other), kResultOk);
    auto* processor = static_cast<IAudioProcessor*>(other);
    ASSERT_EQ(component->queryInterface(IEditController::iid.bytes, &other), kResultOk);
    auto* controller = static_cast<IEditController*>(other);
    Vst3HostApplication context;
    Vst3MemoryStream stream;
    ProcessSetup given{kRealtime, kSample32, 512, 44100.0};
    // No frames and no buses: a flush, which an initialised component accepts. The kNotInitialized
    // below therefore comes from the state of the instance and not from the data.
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    // Round 0 sees an instance that was not initialised yet; round 1 sees the one terminated at
    // the end of round 0. That round 1 can initialise it again is part of the test.
    for (int round = 0; round < 2; ++round) {
        // First never initialised, then terminated.
        EXPECT_EQ(component->terminate(), kResultFalse);
        EXPECT_EQ(component->setActive(true), kNotInitialized);
        EXPECT_EQ(processor->setupProcessing(&given), kNotInitialized);
        EXPECT_EQ(processor->process(&data), kNotInitialized);
        EXPECT_EQ(component->getState(&stream), kNotInitialized);
        EXPECT_EQ(component->setState(&stream), kNotInitialized);
        // Calls without a result code answer with something neutral instead: no parameters, the
        // value 0, no view.
        EXPECT_EQ(controller->getParameterCount(), 0);
        EXPECT_EQ(controller->getParamNormalized(0), 0.0);
        EXPECT_EQ(controller->setParamNormalized(0, 0.5), kNotInitialized);
        EXPECT_EQ(controller->createView(kEditorViewName), nullptr);
        ASSERT_EQ(component->initialize(&context), kResultOk);
        EXPECT_EQ(controller->getParameterCount(), 10);
        // A view that outlives its component's terminate stays closed.
        IPlugView* view = controller->createView(kEditorViewName);
        ASSERT_TRUE(view);
        // Left active on purpose: the terminate that follows has to succeed without a
        // setActive(false) before it.
        ASSERT_EQ(component->setActive(true), kResultOk);
        ASSERT_EQ(component->terminate(), kResultOk);
        ViewRect size{};
        EXPECT_EQ(view->getSize(&size), kResultFalse);
        // The 1 is no real window, merely a parent that is not null. The closed view has to refuse
        // before it uses it.
        EXPECT_EQ(view->attached(reinterpret_cast<void*>(1), kPlatformTypeX11EmbedWindowID),
                  kResultFalse);
        // The view has its own reference count, so it must still be there to release after the
        // component was terminated.
        view->release();
    }
    // The two references from queryInterface go first, so that the component's own release is the
    // last one and must return 0.
    controller->release();
    processor->release();
    EXPECT_EQ(component->release(), 0u);
    // The plug-in was given the context twice and the stream in refused calls; with the instance
    // gone, it may hold neither.
    EXPECT_EQ(context.references.held(), 0u);
    EXPECT_FALSE(context.references.releasedTooOften());
    EXPECT_EQ(stream.references.held(), 0u);
}

// Drops instances that were initialised but not terminated, so the last release has to do the
// cleaning up. The sign of it is the handler's count, which must fall back to 0.
TEST(Vst3BadUse, AnInstanceReleasedWithoutTerminateCleansUp) {
    std::string error;
    auto module = Vst3Module::load(vst3BundlePath("Kiv_Lumaphase"), error);
    ASSERT_TRUE(module) << error;
    PClassInfo info{};
    ASSERT_EQ(module->factory()->getClassInfo(0, &info), kResultOk);
    Vst3HostApplication context;
    // One handler serves all 50 instances, so a reference left over from one round would make the
    // next round's count of 1 wrong.
    Vst3ComponentHandler handler;
    for (int i = 0; i < 50; ++i) {
        void* made = nullptr;
        // Asks the factory for the controller interface straight away, without going through
        // IComponent first.
        ASSERT_EQ(module->factory()->createInstance(info.cid, IEditController::iid.bytes, &made),
                  kResultOk);
        auto* controller = static_cast<IEditController*>(made);
        ASSERT_EQ(controller->initialize(&context), kResultOk);
        ASSERT_EQ(controller->setComponentHandler(&handler), kResultTrue);
        // Setting the same handler again must leave the count at 1: an extra reference kept here
        // would still be held after the release below.
        EXPECT_EQ(controller->setComponentHandler(&handler), kResultTrue);
        EXPECT_EQ(handler.references.held(), 1u) << "one reference kept, not two";
        // The test has just this one reference, so 0 means that the instance is gone.
        EXPECT_EQ(controller->release(), 0u);
        EXPECT_EQ(handler.references.held(), 0u);
    }
    EXPECT_FALSE(handler.references.releasedTooOften());
}

// Checks that queryInterface adds exactly one reference for each interface, whichever one is asked
// for, and that the releases take them off the same count.
TEST(Vst3BadUse, ReleasesOfObjectsTheHostHoldsBalanceTheirReferences) {
    Vst3Fixture plugin("Kiv_Spatiora");
    ASSERT_TRUE(plugin.made());
    // Each interface handed out counts once; releasing them all leaves the host's one.
    std::vector<FUnknown*> handedOut;
    for (const Uid* iid :
         {&FUnknown::iid, &IPluginBase::iid, &IComponent::iid, &IAudioProcessor::iid,
          &IProcessContextRequirements::iid, &IEditController::iid, &IUnitInfo::iid}) {
        void* obj = nullptr;
        ASSERT_EQ(plugin.component->queryInterface(iid->bytes, &obj), kResultOk);
        // The cast holds because each VST 3 interface begins with the methods of FUnknown; release
        // can be called without knowing which interface it is.
        handedOut.push_back(static_cast<FUnknown*>(obj));
    }
    // addRef returns the new count. With n references before the loop, held is n + 7 + 1; the
    // seven releases and the one below bring it back to n, which is held - 1 - 7. The fixture's
    // own references are in n, so their number does not matter.
    const uint32 held = plugin.component->addRef();
    for (FUnknown* obj : handedOut) obj->release();
    EXPECT_EQ(plugin.component->release(), held - 1 - handedOut.size());
    void* requirements = nullptr;
    ASSERT_EQ(
        plugin.component->queryInterface(IProcessContextRequirements::iid.bytes, &requirements),
        kResultOk);
    EXPECT_EQ(
        static_cast<IProcessContextRequirements*>(requirements)->getProcessContextRequirements(),
        0u)
        << "no process context wanted";
    // Gives back the reference of the last query, which would otherwise keep the instance alive
    // past the fixture's end.
    static_cast<FUnknown*>(requirements)->release();
    // The fixture's end checks the host's own objects.
}

}  // namespace
