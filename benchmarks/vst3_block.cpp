// The bundle's component called as a VST 3 host calls it: set up for 44.1 kHz in blocks of
// the buffers' size, active and processing, its process data and buses made once and the
// block's (empty) parameter changes handed over each time.
#include "benchmarks/interface_block.h"
#include "host/vst3_host_objects.h"
#include "host/vst3_module.h"

using namespace vst3;

namespace {

// Splits set-up from running: start does the fallible work and reports through a string, and run
// is then a single process call. run needs a start that returned true, and the buffers must
// outlive the block because data points into them.
class Vst3Block : public InterfaceBlock {
  public:
    ~Vst3Block() override {
        // start can give up part way, so each pointer is tested: without an audio processor, for
        // example, only the component is there to be ended and released.
        if (processor) {
            processor->setProcessing(false);
            component->setActive(false);
            processor->release();
        }
        if (component) {
            component->terminate();
            component->release();
        }
    }
    void run() override { processor->process(&data); }

    // Sets the component up; false with error set where it refuses.
    bool start(const std::string& library, BenchmarkBuffers& buffers, std::string& error) {
        module = Vst3Module::load(std::string(KIV_DIST_DIR) + "/vst3/" + library + ".vst3", error);
        if (!module) return false;
        PClassInfo info{};
        void* made = nullptr;
        // If the class cannot be read, made stays null and the check below reports it together
        // with a failed creation.
        if (module->factory()->getClassInfo(0, &info) == kResultOk)
            module->factory()->createInstance(info.cid, IComponent::iid.bytes, &made);
        component = static_cast<IComponent*>(made);
        if (!component || component->initialize(&context) != kResultOk) {
            error = library + ": no component";
            return false;
        }
        // Reset so that a refused query leaves null instead of the component's address.
        made = nullptr;
        component->queryInterface(IAudioProcessor::iid.bytes, &made);
        processor = static_cast<IAudioProcessor*>(made);
        if (!processor) {
            error = library + ": no audio processor";
            return false;
        }
        SpeakerArrangement in = kStereo, out = kStereo;
        processor->setBusArrangements(&in, 1, &out, 1);
        // The largest block announced equals the block that run processes, so numSamples below
        // stays within the limit.
        ProcessSetup setup{kRealtime, kSample32, buffers.frames, 44100.0};
        if (processor->setupProcessing(&setup) != kResultOk) {
            error = library + ": setupProcessing refused";
            return false;
        }
        component->setActive(true);
        processor->setProcessing(true);
        input.numChannels = output.numChannels = 2;
        // Channel pointers and frame count are stored once here, which leaves run nothing to
        // prepare.
        input.channelBuffers32 = buffers.inputs();
        output.channelBuffers32 = buffers.outputs();
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = buffers.frames;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        // Nothing adds to this list, so each block sees it empty.
        data.inputParameterChanges = &changes;
        return true;
    }

  private:
    AudioBusBuffers input{}, output{};
    ProcessData data{};
    // Destroyed after the destructor body has released the component, whose code lives in this
    // module.
    std::unique_ptr<Vst3Module> module;
    Vst3HostApplication context;
    Vst3ParameterChanges changes;
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
};

}  // namespace

// Returns null with error set on failure; the unique_ptr then destroys the half-started block, and
// its destructor gives back what start had obtained.
std::unique_ptr<InterfaceBlock> makeVst3Block(const std::string& library, BenchmarkBuffers& buffers,
                                              std::string& error) {
    auto block = std::make_unique<Vst3Block>();
    if (!block->start(library, buffers, error)) return nullptr;
    return block;
}
