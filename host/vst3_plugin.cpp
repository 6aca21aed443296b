// A VST 3 plug-in behind kivhost's commands: the first audio effect class of a .vst3
// bundle (or module file), its component and controller (one object or two), its audio
// buses' channels as the pins, its parameters in the controller's order with their
// normalised values, the program-change parameter's steps as the programs, and its
// "editor" view embedded in kivhost's window. Settings and program changes reach the
// controller at once and the processor with the next block, as parameter changes.
#ifdef _WIN32
#include <windows.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "host/plugin_loaders.h"
#include "host/vst3_host_objects.h"
#include "host/vst3_module.h"
#include "vst3/vst3_text.h"

using namespace vst3;

namespace {

// The host's copy of one bus's description. readBuses keeps channels at zero or above, which the
// channel sums and the pointer layout in process rely on.
struct Bus {
    std::string name;
    int32 channels;
    BusType type;
    uint32 flags;
};

std::string busKind(const Bus& bus) {
    std::string text = bus.type == kMain ? "main" : "aux";
    text += ", " + std::to_string(bus.channels) + (bus.channels == 1 ? " channel" : " channels");
    if (bus.flags & kDefaultActive) text += ", active by default";
    return text;
}

// Only instantiate makes the component, processor and controller, and the other methods use them
// without a test, so it must have succeeded before anything but destruction. After that resume and
// suspend switch processing on and off, and process handles one block between them.
class Vst3Plugin : public HostedPlugin {
  public:
    Vst3Plugin(std::unique_ptr<Vst3Module> loaded, const HostSettings& settings)
        : module(std::move(loaded)), settings(settings) {}
    ~Vst3Plugin() override;

    bool instantiate(const std::string& name, std::string& error);

    const char* interfaceName() const override { return "VST 3"; }
    void printIdentity() override;
    std::string effectName() override { return className; }

    int inputCount() override { return channelsOf(inputBuses); }
    int outputCount() override { return channelsOf(outputBuses); }

    int parameterCount() override { return static_cast<int>(parameters.size()); }
    std::string parameterName(int index) override {
        // The checked access throws on an index out of range; 128 bounds the characters read from
        // the title's fixed array.
        return utf8Of(parameters.at(index).title, 128);
    }
    std::string parameterLabel(int index) override {
        return utf8Of(parameters.at(index).units, 128);
    }
    std::string parameterDisplay(int index) override;
    float parameter(int index) override {
        return static_cast<float>(controller->getParamNormalized(parameters.at(index).id));
    }
    ParameterRange parameterRange(int index) override {
        (void)index;
        // VST 3 parameters are exchanged in normalised form, so the range is the same for each
        // index.
        return {0.0f, 1.0f};
    }
    void setParameter(int index, float value) override;

    int programCount() override { return static_cast<int>(programs.size()); }
    std::string programName(int index) override { return programs.at(index); }
    void setProgram(int index) override;

    void prepare() override;
    void resume() override;
    void suspend() override;
    void process(float** inputs, float** outputs, int frames) override;

    bool editorSize(int& width, int& height, std::string& error) override;
    bool openEditor(void* parent, std::string& error) override;
    void idleEditor() override;
    void closeEditor() override;

    // Hands out a copy made under the lock, so the caller can walk it while onEdit goes on
    // appending to the original.
    std::vector<AutomationEvent> automation() override {
        std::lock_guard<std::mutex> lock(automationLock);
        return automationEvents;
    }

    // Unlike setParameter this leaves the controller alone: the processor hears the new value,
    // while parameter() still answers what the controller holds.
    void automate(int index, float value) override { sendToProcessor(index, value); }
    bool restart(float sampleRate, int blockSize) override;
    // resume sets active even when the component refused, so the stored result has to be asked as
    // well.
    bool resumed() override { return active && activeResult == kResultOk; }
    // Finding out means creating the view, which is kept for a later editorSize or openEditor.
    bool hasEditor(std::string& why) override { return makeView(why); }
    bool saveState(std::vector<uint8_t>& state, std::string& why) override;
    bool restoreState(const std::vector<uint8_t>& state) override;

  private:
    static int channelsOf(const std::vector<Bus>& buses) {
        int channels = 0;
        for (const Bus& bus : buses) channels += bus.channels;
        return channels;
    }
    void readBuses(BusDirection direction, std::vector<Bus>& buses);
    void readParameters();
    void readPrograms();
    int indexOf(ParamID id) const;
    // A value for the processor's next block (any thread).
    void sendToProcessor(int index, ParamValue value);
    bool makeView(std::string& error);

    // As the first of these members it would be destroyed last, after the handler and the frame,
    // which is why the destructor empties it by hand.
    std::unique_ptr<Vst3Module> module;
    HostSettings settings;
    std::string className, category, subCategories, vendor, version, sdkVersion, classId;
    bool unicodeInfo = false;

    Vst3HostApplication& hostApplication = kivhostApplication();
    Vst3ComponentHandler handler;
    Vst3PlugFrame frame;
    // These four pointers each hold a reference of their own, even where several are interfaces of
    // one object, and each is released once in the destructor.
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
    IUnitInfo* units = nullptr;
    // True when the controller was created from its own class. It then needs its own terminate;
    // otherwise the component's terminate covers both.
    bool separateController = false;
    // Set once the object is known to be initialised, so that terminate is called only on an
    // object that got that far.
    bool componentReady = false, controllerReady = false;
    bool active = false, processing = false;
    // What the component answered to the latest setActive(true).
    tresult activeResult = kResultOk;

    std::vector<Bus> inputBuses, outputBuses;
    std::vector<ParameterInfo> parameters;
    // An index into parameters, not a parameter id; -1 when no parameter is flagged as a program
    // change.
    int programParameter = -1;
    std::vector<std::string> programs;

    // Values for the processor's next block, one slot a parameter.
    std::unique_ptr<std::atomic<double>[]> waitingValue;
    // The flag says that the slot's value is new. Its release and acquire order carries the value
    // across threads without a lock.
    std::unique_ptr<std::atomic<bool>[]> waiting;
    Vst3ParameterChanges changes;
    // Sized once in instantiate, so process only fills them in. The pointer lists are flat, one
    // entry a channel over all the buses, and each bus's buffer points at its own first entry.
    std::vector<AudioBusBuffers> inputBuffers, outputBuffers;
    std::vector<float*> inputPointers, outputPointers;
    // Keeps the first failure of process, so the warning is printed once and not for each block.
    tresult processFailure = kResultOk;

    // Guards automationEvents only; the values for the processor travel through the atomics.
    std::mutex automationLock;
    std::vector<AutomationEvent> automationEvents;

    IPlugView* view = nullptr;
    // A view can exist without being attached, for instance after only its size was asked, and
    // closeEditor acts only on an attached one.
    bool viewAttached = false;
#ifdef _WIN32
    HWND editorParent = nullptr;
#endif
};

// Also runs on an object that instantiate gave up halfway, so each step tests its pointer or flag.
// The order is editor, processing, controller, processor, component, and last the module whose
// code all of them run.
Vst3Plugin::~Vst3Plugin() {
    closeEditor();
    if (view) view->release();
    view = nullptr;
    suspend();
    // Done while the controller is still initialised, so that it lets go of the handler before it
    // is terminated.
    if (controller && controllerReady) controller->setComponentHandler(nullptr);
    if (units) units->release();
    if (separateController && controller) {
        if (controllerReady) controller->terminate();
        controller->release();
    } else if (controller) {
        // Here the controller is the component itself: only the extra reference is given back, and
        // the terminate below ends both roles.
        controller->release();
    }
    if (processor) processor->release();
    if (component) {
        if (componentReady) component->terminate();
        component->release();
    }
    // The module goes before the host's objects it may still hold.
    module.reset();
}

// Goes from the class to its component, processor and controller, then syncs the state, reads
// buses and parameters, and sets up processing. At the first failure it sets error and returns
// false, leaving what was made to the destructor. It leaves the component inactive, so resume must
// come before process.
bool Vst3Plugin::instantiate(const std::string& name, std::string& error) {
    IPluginFactory* factory = module->factory();
    // Given before any class is listed or created, so the factory knows its host by the time it
    // makes objects.
    if (IPluginFactory3* newest = module->factory3()) newest->setHostContext(&hostApplication);
    // The first audio effect class: its identity in the newest form the factory offers.
    const int32 classes = factory->countClasses();
    int32 chosen = -1;
    PClassInfo info{};
    for (int32 i = 0; i < classes && chosen < 0; ++i) {
        // Cleared each round, so a class that fills only some fields shows nothing left over from
        // the one before.
        std::memset(&info, 0, sizeof info);
        if (factory->getClassInfo(i, &info) == kResultOk &&
            std::strncmp(info.category, kAudioModuleClass, sizeof info.category) == 0)
            chosen = i;
    }
    if (chosen < 0) {
        error = name + ": the module offers no audio effect class";
        return false;
    }
    // The factory fills arrays of fixed size, which need not end in a zero; the last byte is
    // forced to zero before the array is read as a C string.
    info.name[sizeof info.name - 1] = 0;
    info.category[sizeof info.category - 1] = 0;
    className = info.name;
    category = info.category;
    classId = uidText(info.cid);
    PClassInfoW wide{};
    PClassInfo2 second{};
    // Tries the Unicode form first, then the second form. When both fail, the name from the basic
    // form stays and vendor, version and the rest are left empty.
    if (module->factory3() && module->factory3()->getClassInfoUnicode(chosen, &wide) == kResultOk) {
        unicodeInfo = true;
        className = utf8Of(wide.name, 64);
        wide.subCategories[sizeof wide.subCategories - 1] = 0;
        subCategories = wide.subCategories;
        vendor = utf8Of(wide.vendor, 64);
        version = utf8Of(wide.version, 64);
        sdkVersion = utf8Of(wide.sdkVersion, 64);
    } else if (module->factory2() &&
               module->factory2()->getClassInfo2(chosen, &second) == kResultOk) {
        second.subCategories[sizeof second.subCategories - 1] = 0;
        second.vendor[sizeof second.vendor - 1] = 0;
        second.version[sizeof second.version - 1] = 0;
        second.sdkVersion[sizeof second.sdkVersion - 1] = 0;
        subCategories = second.subCategories;
        vendor = second.vendor;
        version = second.version;
        sdkVersion = second.sdkVersion;
    }

    void* made = nullptr;
    tresult result = factory->createInstance(info.cid, IComponent::iid.bytes, &made);
    // A success that delivers no pointer counts as a failure too, since everything after this uses
    // the component.
    if (result != kResultOk || !made) {
        error = name + ": its component could not be made (" + vst3ResultText(result) + ")";
        return false;
    }
    component = static_cast<IComponent*>(made);
    result = component->initialize(&hostApplication);
    if (result != kResultOk) {
        error = name + ": its component could not be initialised (" + vst3ResultText(result) + ")";
        return false;
    }
    // From here on the destructor owes the component a terminate; after a failed initialize it
    // only releases it.
    componentReady = true;
    made = nullptr;
    if (component->queryInterface(IAudioProcessor::iid.bytes, &made) != kResultOk || !made) {
        error = name + ": its component is no audio processor";
        return false;
    }
    processor = static_cast<IAudioProcessor*>(made);

    // The controller: the component itself, or a class of its own.
    made = nullptr;
    // Asked first because a plug-in may put both roles in one object. That object is already
    // initialised, so the controller is marked ready without a second initialize.
    if (component->queryInterface(IEditController::iid.bytes, &made) == kResultOk && made) {
        controller = static_cast<IEditController*>(made);
        controllerReady = true;
    } else {
        TUID controllerClass = {};
        made = nullptr;
        if (component->getControllerClassId(controllerClass) == kResultOk &&
            factory->createInstance(controllerClass, IEditController::iid.bytes, &made) ==
                kResultOk &&
            made) {
            controller = static_cast<IEditController*>(made);
            // Set before initialize, so that after a failure the destructor takes the separate
            // path and releases the controller without terminating it.
            separateController = true;
            result = controller->initialize(&hostApplication);
            if (result != kResultOk) {
                error = name + ": its controller could not be initialised (" +
                        vst3ResultText(result) + ")";
                return false;
            }
            controllerReady = true;
        }
    }
    if (!controller) {
        error = name + ": it has no edit controller";
        return false;
    }
    // Unit information is optional; without it readPrograms takes the names from the parameter's
    // own texts.
    made = nullptr;
    if (controller->queryInterface(IUnitInfo::iid.bytes, &made) == kResultOk && made)
        units = static_cast<IUnitInfo*>(made);
    controller->setComponentHandler(&handler);
    // Runs when the plug-in itself edits a parameter, for example from its editor. The controller
    // already has the value, so it is only queued for the processor and recorded. An id that is
    // not in the list is dropped.
    handler.onEdit = [this](ParamID id, ParamValue value) {
        const int index = indexOf(id);
        if (index < 0) return;
        sendToProcessor(index, value);
        std::lock_guard<std::mutex> lock(automationLock);
        automationEvents.push_back({static_cast<VstInt32>(index), static_cast<float>(value)});
    };

    // The controller learns the component's state, as hosts sync the two.
    Vst3MemoryStream state;
    if (component->getState(&state) == kResultOk) {
        // Writing left the stream at its end, and the controller has to read from the start.
        state.rewind();
        controller->setComponentState(&state);
    }

    readBuses(kInput, inputBuses);
    readBuses(kOutput, outputBuses);
    // Must come before readPrograms, which depends on the program parameter found here, and before
    // the slots below, which are sized by the number of parameters.
    readParameters();
    readPrograms();
    // Values are read when they are wanted; new titles are read again.
    handler.onRestart = [this](int32 flags) {
        if (flags & kParamTitlesChanged) readParameters();
    };
    // One slot more than there are parameters, so the arrays are never of length zero. From now on
    // readParameters accepts only a list of the same length, since these arrays do not grow.
    waitingValue.reset(new std::atomic<double>[parameters.size() + 1]);
    waiting.reset(new std::atomic<bool>[parameters.size() + 1]);
    // The flags need a definite start, as plain new need not initialise atomics. The values need
    // none, because process reads a value only after its flag was set.
    for (size_t i = 0; i <= parameters.size(); ++i) waiting[i] = false;

    inputBuffers.assign(inputBuses.size(), AudioBusBuffers{});
    outputBuffers.assign(outputBuses.size(), AudioBusBuffers{});
    inputPointers.assign(static_cast<size_t>(inputCount()), nullptr);
    outputPointers.assign(static_cast<size_t>(outputCount()), nullptr);

    // Speaker arrangements of the buses as their channels say, where they have one.
    std::vector<SpeakerArrangement> ins, outs;
    // One channel gives mono and two give stereo; any other count, such as 6, gives 0, meaning no
    // particular speakers are named.
    auto arrangementOf = [](const Bus& bus) -> SpeakerArrangement {
        return bus.channels == 1 ? kMono : bus.channels == 2 ? kStereo : 0;
    };
    for (const Bus& bus : inputBuses) ins.push_back(arrangementOf(bus));
    for (const Bus& bus : outputBuses) outs.push_back(arrangementOf(bus));
    processor->setBusArrangements(ins.data(), static_cast<int32>(ins.size()), outs.data(),
                                  static_cast<int32>(outs.size()));
    // Each bus is switched on, whether or not it is active by default, because process passes
    // buffers for all of them.
    for (size_t i = 0; i < inputBuses.size(); ++i)
        component->activateBus(kAudio, kInput, static_cast<int32>(i), true);
    for (size_t i = 0; i < outputBuses.size(); ++i)
        component->activateBus(kAudio, kOutput, static_cast<int32>(i), true);
    // process hands over float buffers only, so a plug-in without 32-bit support cannot be used
    // here.
    if (processor->canProcessSampleSize(kSample32) != kResultTrue) {
        error = name + ": it cannot process 32-bit samples";
        return false;
    }
    // The setup has to be given while the component is inactive, so it is done here and in
    // restart, and not in resume.
    ProcessSetup setup{kRealtime, kSample32, settings.blockSize, settings.sampleRate};
    result = processor->setupProcessing(&setup);
    if (result != kResultOk) {
        error = name + ": it refuses to process at " +
                std::to_string(static_cast<int>(settings.sampleRate)) + " Hz in blocks of " +
                std::to_string(settings.blockSize) + " frames (" + vst3ResultText(result) + ")";
        return false;
    }
    return true;
}

// Starts from an empty list, and counts a negative channel number as 0, so the running channel
// index in process cannot go backwards.
void Vst3Plugin::readBuses(BusDirection direction, std::vector<Bus>& buses) {
    buses.clear();
    const int32 count = component->getBusCount(kAudio, direction);
    for (int32 i = 0; i < count; ++i) {
        BusInfo info{};
        if (component->getBusInfo(kAudio, direction, i, &info) != kResultOk) continue;
        buses.push_back({utf8Of(info.name, 128), info.channelCount > 0 ? info.channelCount : 0,
                         info.busType, info.flags});
    }
}

// Collects into a local list and takes it over only at the end, so a refused list leaves
// parameters and programParameter as they were.
void Vst3Plugin::readParameters() {
    const int32 count = controller->getParameterCount();
    std::vector<ParameterInfo> found;
    int program = -1;
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (controller->getParameterInfo(i, &info) != kResultOk) continue;
        // The first flagged parameter wins. Its index is the size of the list so far, not i, since
        // parameters without information are skipped: if number 2 fails, number 3 gets index 2.
        if ((info.flags & ParameterInfo::kIsProgramChange) && program < 0)
            program = static_cast<int>(found.size());
        found.push_back(info);
    }
    // The settings' slots keep their number of parameters once made.
    if (waiting && found.size() != parameters.size()) return;
    // The first call comes before the slots exist and takes a list of any length; later calls
    // reach this line only with an unchanged length.
    parameters = found;
    programParameter = program;
}

// Needs programParameter, so it runs after readParameters. Without such a parameter the list stays
// empty and programCount is 0.
void Vst3Plugin::readPrograms() {
    programs.clear();
    if (programParameter < 0) return;
    const ParameterInfo& info = parameters[static_cast<size_t>(programParameter)];
    // The step count is the number of intervals, so 127 steps make 128 programs, and 0 steps still
    // make one.
    const int count = info.stepCount + 1;
    // The names of the program list of the parameter's unit, else the parameter's texts.
    ProgramListID list = kNoProgramListId;
    // Stays 0 when the list's id is not found, which sends each program to the parameter's own
    // text.
    int32 listSize = 0;
    if (units) {
        // Goes from the parameter's unit to the id of that unit's program list; the next loop then
        // looks up how many names the list has.
        for (int32 u = 0; u < units->getUnitCount(); ++u) {
            UnitInfo unit{};
            if (units->getUnitInfo(u, &unit) == kResultOk && unit.id == info.unitId)
                list = unit.programListId;
        }
        for (int32 l = 0; l < units->getProgramListCount(); ++l) {
            ProgramListInfo listInfo{};
            if (units->getProgramListInfo(l, &listInfo) == kResultOk && listInfo.id == list)
                listSize = listInfo.programCount;
        }
    }
    for (int p = 0; p < count; ++p) {
        String128 name = {};
        // A list may hold fewer names than the parameter has steps. With 128 programs and 100
        // names, programs 100 to 127 take the parameter's text instead.
        if (list != kNoProgramListId && p < listSize &&
            units->getProgramName(list, p, name) == kResultOk) {
            programs.push_back(utf8Of(name, 128));
            continue;
        }
        // Spreads the programs evenly over 0 to 1: with 4 steps program 1 is 0.25 and program 4 is
        // 1. setProgram uses the same mapping, so a name and its value belong together.
        const ParamValue value = info.stepCount > 0 ? static_cast<double>(p) / info.stepCount : 0;
        controller->getParamStringByValue(info.id, value, name);
        programs.push_back(utf8Of(name, 128));
    }
}

// Turns the plug-in's id, which can be any number, into the host's index; -1 means the id is not
// known.
int Vst3Plugin::indexOf(ParamID id) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == id) return static_cast<int>(i);
    return -1;
}

void Vst3Plugin::printIdentity() {
    std::printf("effect: %s\n", className.c_str());
    std::printf("interface: VST 3\n");
    std::printf("module: %s\n", module->file().c_str());
    std::printf("class id: %s\n", classId.c_str());
    std::printf("category: %s\n", category.c_str());
    std::printf("sub categories: %s\n", subCategories.c_str());
    std::printf("vendor: %s\n", vendor.c_str());
    std::printf("version: %s\n", version.c_str());
    std::printf("sdk version: %s\n", sdkVersion.c_str());
    std::printf("controller: %s\n", separateController ? "a class of its own" : "the component");
    std::printf("latency: %u samples\n", static_cast<unsigned>(processor->getLatencySamples()));
    const uint32 tail = processor->getTailSamples();
    if (tail == kInfiniteTail)
        std::printf("tail: infinite\n");
    else
        std::printf("tail: %u samples\n", static_cast<unsigned>(tail));
    // Both directions share one loop, and comparing addresses tells which heading to print. The
    // number beside the heading counts channels, not buses.
    for (const auto* buses : {&inputBuses, &outputBuses}) {
        std::printf("%s: %d\n", buses == &inputBuses ? "inputs" : "outputs", channelsOf(*buses));
        for (size_t i = 0; i < buses->size(); ++i)
            std::printf("  bus %d: \"%s\" %s\n", static_cast<int>(i), (*buses)[i].name.c_str(),
                        busKind((*buses)[i]).c_str());
    }
}

// Formats the value the controller holds now, which can differ from one sent only through
// automate. A controller that gives no text yields an empty string.
std::string Vst3Plugin::parameterDisplay(int index) {
    const ParamID id = parameters.at(index).id;
    String128 text = {};
    if (controller->getParamStringByValue(id, controller->getParamNormalized(id), text) !=
        kResultOk)
        return "";
    return utf8Of(text, 128);
}

// The value is stored before the flag, and the release order keeps it so for the thread that takes
// the flag in process. Each parameter has one slot, so 0.2 followed by 0.7 before the next block
// reaches the processor as 0.7 alone. The index is not checked here.
void Vst3Plugin::sendToProcessor(int index, ParamValue value) {
    waitingValue[index].store(value, std::memory_order_relaxed);
    waiting[index].store(true, std::memory_order_release);
}

void Vst3Plugin::setParameter(int index, float value) {
    // The checked access also protects the unchecked slots in sendToProcessor, because a bad index
    // throws before anything is changed.
    const ParamID id = parameters.at(index).id;
    controller->setParamNormalized(id, value);
    sendToProcessor(index, value);
}

// With 127 steps, program 64 becomes 64 / 127, about 0.504. Without steps the value is 0 for any
// index, and without a program parameter the call does nothing.
void Vst3Plugin::setProgram(int index) {
    if (programParameter < 0) return;
    const int steps = parameters[static_cast<size_t>(programParameter)].stepCount;
    const ParamValue value = steps > 0 ? static_cast<double>(index) / steps : 0.0;
    controller->setParamNormalized(parameters[static_cast<size_t>(programParameter)].id, value);
    sendToProcessor(programParameter, value);
}

// Only makes sure that processing is off; the rate and block size were already given in
// instantiate or restart.
void Vst3Plugin::prepare() {
    suspend();
}

// The component is activated before processing starts, as VST 3 demands. The two flags make a
// second call harmless and tell suspend what it has to undo.
void Vst3Plugin::resume() {
    if (!active) activeResult = component->setActive(true);
    active = true;
    if (!processing) processor->setProcessing(true);
    processing = true;
}

// The reverse of resume: processing stops before the component is deactivated. When nothing is
// running it touches no pointer, so the destructor can call it on an object that never got a
// component.
void Vst3Plugin::suspend() {
    if (processing) processor->setProcessing(false);
    processing = false;
    if (active) component->setActive(false);
    active = false;
}

// Collects the waiting values, points the bus buffers at the caller's channels and runs one block.
// The channel arrays must hold at least inputCount and outputCount pointers.
void Vst3Plugin::process(float** inputs, float** outputs, int frames) {
    changes.clear();
    // Taking the flag and clearing it is one atomic step, so a value sent just afterwards raises
    // the flag again and goes out with the next block. Offset 0 applies the change at the block's
    // first frame.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (waiting[i].exchange(false, std::memory_order_acquire))
            changes.add(parameters[i].id, 0, waitingValue[i].load(std::memory_order_relaxed));
    // Runs on over all the buses: with a stereo and a mono bus, the first takes channels 0 and 1
    // and the second starts at 2.
    int channel = 0;
    for (size_t b = 0; b < inputBuses.size(); ++b) {
        inputBuffers[b].numChannels = inputBuses[b].channels;
        // No channel is declared silent, so the plug-in has to look at the samples.
        inputBuffers[b].silenceFlags = 0;
        inputBuffers[b].channelBuffers32 = inputPointers.data() + channel;
        for (int c = 0; c < inputBuses[b].channels; ++c, ++channel)
            inputPointers[static_cast<size_t>(channel)] = inputs[channel];
    }
    // The outputs are numbered from 0 again, in a list of their own.
    channel = 0;
    for (size_t b = 0; b < outputBuses.size(); ++b) {
        outputBuffers[b].numChannels = outputBuses[b].channels;
        outputBuffers[b].silenceFlags = 0;
        outputBuffers[b].channelBuffers32 = outputPointers.data() + channel;
        for (int c = 0; c < outputBuses[b].channels; ++c, ++channel)
            outputPointers[static_cast<size_t>(channel)] = outputs[channel];
    }
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    data.numInputs = static_cast<int32>(inputBuses.size());
    data.numOutputs = static_cast<int32>(outputBuses.size());
    // A plug-in without inputs, such as an instrument, gets a null pointer along with a count of
    // 0.
    data.inputs = inputBuffers.empty() ? nullptr : inputBuffers.data();
    data.outputs = outputBuffers.empty() ? nullptr : outputBuffers.data();
    data.inputParameterChanges = &changes;
    const tresult result = processor->process(&data);
    if (result != kResultOk && processFailure == kResultOk) {
        processFailure = result;
        std::fprintf(stderr, "kivhost: warning: the plug-in's process answered %s\n",
                     vst3ResultText(result).c_str());
    }
}

// Suspends first, since the setup may change only while the component is inactive. It does not
// resume, so the caller must do that before the next block. The settings are updated only once the
// plug-in has accepted them.
bool Vst3Plugin::restart(float sampleRate, int blockSize) {
    suspend();
    ProcessSetup setup{kRealtime, kSample32, blockSize, sampleRate};
    if (processor->setupProcessing(&setup) != kResultOk) return false;
    settings.sampleRate = sampleRate;
    settings.blockSize = blockSize;
    return true;
}

// The component's state, which holds what the plug-in sounds like; the controller learns
// it again when it is restored, as hosts sync the two.
bool Vst3Plugin::saveState(std::vector<uint8_t>& state, std::string& why) {
    Vst3MemoryStream stream;
    const tresult result = component->getState(&stream);
    if (result != kResultOk) {
        why = "the component's getState answered " + vst3ResultText(result);
        return false;
    }
    // Written only after a success, so a failure leaves the caller's state as it was.
    state = stream.bytes();
    return true;
}

bool Vst3Plugin::restoreState(const std::vector<uint8_t>& state) {
    Vst3MemoryStream stream(state);
    // If the component refuses the state, the controller and the waiting values stay untouched.
    if (component->setState(&stream) != kResultOk) return false;
    // The component has read the stream, so the controller needs it back at the start.
    stream.rewind();
    controller->setComponentState(&stream);
    // A project's state replaces the changes not handed to the processor yet.
    for (size_t i = 0; i < parameters.size(); ++i) waiting[i] = false;
    return true;
}

// Creates the view on first need and keeps it, so asking for an editor, its size and its opening
// all work on the same one. After closeEditor the next call creates a new view.
bool Vst3Plugin::makeView(std::string& error) {
    if (view) return true;
    view = controller->createView(kEditorViewName);
    if (!view) {
        error = "the plug-in has no editor";
        return false;
    }
    return true;
}

bool Vst3Plugin::editorSize(int& width, int& height, std::string& error) {
    if (!makeView(error)) return false;
    ViewRect size{};
    // A width or height of zero or less counts as no size, since no window could be made from it.
    if (view->getSize(&size) != kResultOk || size.width() <= 0 || size.height() <= 0) {
        error = "the plug-in gives no size for its editor";
        return false;
    }
    width = size.width();
    height = size.height();
    return true;
}

// The parent is a window handle on Windows and an X11 window id elsewhere, passed through as a
// pointer. On failure the view is kept but not marked as attached, so closeEditor ignores it and
// the destructor releases it.
bool Vst3Plugin::openEditor(void* parent, std::string& error) {
    if (!makeView(error)) return false;
#ifdef _WIN32
    const char* type = kPlatformTypeHWND;
#else
    const char* type = kPlatformTypeX11EmbedWindowID;
#endif
    if (view->isPlatformTypeSupported(type) != kResultTrue) {
        error = std::string("the plug-in's editor does not embed in windows of type ") + type;
        return false;
    }
    // Set before attaching, because the view may already need its frame while it builds its
    // window.
    view->setFrame(&frame);
    const tresult result = view->attached(parent, type);
    if (result != kResultOk) {
        // The frame is taken back so that a view which stays unattached does not hold on to it.
        view->setFrame(nullptr);
        error = "the plug-in's editor could not be attached (" + vst3ResultText(result) + ")";
        return false;
    }
    viewAttached = true;
#ifdef _WIN32
    editorParent = static_cast<HWND>(parent);
#endif
    return true;
}

void Vst3Plugin::idleEditor() {
    if (!viewAttached) return;
#ifdef _WIN32
    // The editor idles on its own window's timer, which the message loop dispatches: one
    // idle of kivhost lasts until one of those has come (a second at most).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    bool ticked = false;
    // Each round empties the message queue completely, then tests for a tick and for the deadline.
    while (!ticked && std::chrono::steady_clock::now() < deadline) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Only timers of windows inside the editor's parent count; a timer of another window
            // is dispatched but does not end the wait.
            if (message.message == WM_TIMER && message.hwnd && IsChild(editorParent, message.hwnd))
                ticked = true;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Sleeps until a message comes or 5 ms have passed, which avoids a busy loop and still
        // lets the deadline be tested often.
        if (!ticked) MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
#else
    // Here no message loop drives the editor, so the run loop in the frame is turned once for each
    // idle.
    frame.runLoop.turn();
#endif
}

// Does nothing unless the editor is attached, so it can be called twice and the destructor can
// call it blindly.
void Vst3Plugin::closeEditor() {
    if (!viewAttached) return;
    // As hosts close a view: the frame goes first.
    view->setFrame(nullptr);
    view->removed();
    viewAttached = false;
    // The view is dropped and not kept for reuse, so opening the editor again starts with a fresh
    // one.
    view->release();
    view = nullptr;
}

}  // namespace

std::unique_ptr<HostedPlugin> loadVst3Plugin(const std::string& path, const HostSettings& settings,
                                             std::string& error) {
    // On failure the loader has already set error. On success the module moves into the plug-in,
    // which then decides when it is unloaded.
    auto module = Vst3Module::load(path, error);
    if (!module) return nullptr;
    std::unique_ptr<Vst3Plugin> plugin(new Vst3Plugin(std::move(module), settings));
    // The path serves as the name in error messages. When this fails, the plug-in's destructor
    // takes down whatever was made and unloads the module.
    if (!plugin->instantiate(path, error)) return nullptr;
    return plugin;
}
