/*
 * Hosts one plug-in instance for a test and records whatever goes wrong as test failures. The
 * constructor loads the module, makes and initialises the factory's first class and asks that
 * component for its other interfaces; the destructor undoes this and then checks the host objects'
 * reference counts. start() brings the instance to processing and sets the flag that stop() and
 * the destructor go by. run() and flush() both refill the shared changes object and pass it to
 * process(), while state() and setState() use a stream that lives for one call.
 */
#include "tests/vst3/vst3_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vst3;

std::string vst3BundlePath(const std::string& library) {
    return std::string(KIV_DIST_DIR) + "/vst3/" + library + ".vst3";
}

// An early return leaves the pointers not yet reached at null, which is what made() tests.
Vst3Fixture::Vst3Fixture(const std::string& library) {
    std::string error;
    module = Vst3Module::load(vst3BundlePath(library), error);
    if (!module) {
        ADD_FAILURE() << error;
        return;
    }
    PClassInfo info{};
    if (module->factory()->getClassInfo(0, &info) != kResultOk) {
        ADD_FAILURE() << library << ": no class information";
        return;
    }
    void* made = nullptr;
    if (module->factory()->createInstance(info.cid, IComponent::iid.bytes, &made) != kResultOk) {
        ADD_FAILURE() << library << ": no component";
        return;
    }
    component = static_cast<IComponent*>(made);
    if (component->initialize(&context) != kResultOk) {
        ADD_FAILURE() << library << ": initialize failed";
        // Released and cleared here, so the destructor does not terminate a component that was not
        // initialised.
        component->release();
        component = nullptr;
        return;
    }
    // Cleared before each query, so a refused interface cannot leave the previous pointer to be
    // cast to the wrong type.
    made = nullptr;
    component->queryInterface(IAudioProcessor::iid.bytes, &made);
    processor = static_cast<IAudioProcessor*>(made);
    made = nullptr;
    component->queryInterface(IEditController::iid.bytes, &made);
    controller = static_cast<IEditController*>(made);
    made = nullptr;
    component->queryInterface(IUnitInfo::iid.bytes, &made);
    units = static_cast<IUnitInfo*>(made);
    if (!processor || !controller || !units)
        ADD_FAILURE() << library << ": no audio processor, edit controller and unit info";
    if (controller) controller->setComponentHandler(&handler);
}

Vst3Fixture::~Vst3Fixture() {
    stop();
    // The plug-in has to drop its handler reference while the controller still exists; the count
    // of held references below depends on it.
    if (controller) controller->setComponentHandler(nullptr);
    for (FUnknown* part : std::vector<FUnknown*>{units, controller, processor})
        if (part) part->release();
    if (component) {
        component->terminate();
        component->release();
    }
    // Unloaded before the counts are read, so releases made while the module goes are counted too.
    // The context and handler are members and outlive this body.
    module.reset();
    EXPECT_FALSE(context.references.releasedTooOften());
    EXPECT_FALSE(handler.references.releasedTooOften());
    EXPECT_EQ(context.references.held(), 0u) << "the plug-in keeps the host context";
    EXPECT_EQ(handler.references.held(), 0u) << "the plug-in keeps the component handler";
}

void Vst3Fixture::start(double sampleRate, int maxBlock) {
    SpeakerArrangement in = kStereo, out = kStereo;
    EXPECT_EQ(processor->setBusArrangements(&in, 1, &out, 1), kResultTrue);
    EXPECT_EQ(component->activateBus(kAudio, kInput, 0, true), kResultOk);
    EXPECT_EQ(component->activateBus(kAudio, kOutput, 0, true), kResultOk);
    ProcessSetup setup{kRealtime, kSample32, maxBlock, sampleRate};
    EXPECT_EQ(processor->setupProcessing(&setup), kResultOk);
    // Buses and setup come first because VST 3 takes them only while the component is inactive.
    EXPECT_EQ(component->setActive(true), kResultOk);
    EXPECT_EQ(processor->setProcessing(true), kResultOk);
    started = true;
}

void Vst3Fixture::stop() {
    if (!started) return;
    EXPECT_EQ(processor->setProcessing(false), kResultOk);
    EXPECT_EQ(component->setActive(false), kResultOk);
    started = false;
}

tresult Vst3Fixture::run(StereoBuffer& in, StereoBuffer& out, size_t start, int frames,
                         const std::vector<Change>& given) {
    changes.clear();
    for (const Change& change : given) changes.add(change.id, change.offset, change.value);
    float* inputs[2] = {in.left.data() + start, in.right.data() + start};
    float* outputs[2] = {out.left.data() + start, out.right.data() + start};
    AudioBusBuffers inBus{}, outBus{};
    inBus.numChannels = outBus.numChannels = 2;
    inBus.channelBuffers32 = inputs;
    outBus.channelBuffers32 = outputs;
    // Every flag is set beforehand, so a process() that leaves the flags alone fails the check
    // after the call.
    outBus.silenceFlags = ~0ull;
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = &changes;
    const tresult result = processor->process(&data);
    if (result == kResultOk && frames > 0) {
        EXPECT_EQ(outBus.silenceFlags, 0u);
    }
    return result;
}

tresult Vst3Fixture::flush(const std::vector<Change>& given) {
    changes.clear();
    for (const Change& change : given) changes.add(change.id, change.offset, change.value);
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.inputParameterChanges = &changes;
    return processor->process(&data);
}

std::vector<uint8_t> Vst3Fixture::state() {
    // The stream is a local, so the plug-in may hold no reference to it once getState returns.
    Vst3MemoryStream stream;
    EXPECT_EQ(component->getState(&stream), kResultOk);
    EXPECT_FALSE(stream.references.releasedTooOften());
    EXPECT_EQ(stream.references.held(), 0u);
    return stream.bytes();
}

tresult Vst3Fixture::setState(const std::vector<uint8_t>& bytes, size_t pieceBytes) {
    Vst3MemoryStream stream(bytes);
    stream.pieceBytes = pieceBytes;
    const tresult result = component->setState(&stream);
    EXPECT_FALSE(stream.references.releasedTooOften());
    EXPECT_EQ(stream.references.held(), 0u);
    return result;
}
