// A VST 2 library's effect behind kivhost's commands: every call is the dispatcher
// request or process call a VST 2 host makes.
#include <cstdio>
#include <cstring>

#include "host/plugin_loaders.h"

namespace {

struct FlagName {
    VstInt32 flag;
    const char* name;
};

// The order here is the order in which the names are printed.
const FlagName effectFlags[] = {
    {effFlagsHasEditor, "hasEditor"},
    {effFlagsHasClip, "hasClip"},
    {effFlagsHasVu, "hasVu"},
    {effFlagsCanMono, "canMono"},
    {effFlagsCanReplacing, "canReplacing"},
    {effFlagsProgramChunks, "programChunks"},
    {effFlagsIsSynth, "isSynth"},
    {effFlagsNoSoundInStop, "noSoundInStop"},
    {effFlagsCanDoubleReplacing, "canDoubleReplacing"},
};

const FlagName pinFlags[] = {
    {kVstPinIsActive, "active"}, {kVstPinIsStereo, "stereo"}, {kVstPinUseSpeaker, "useSpeaker"}};

// Serves both tables, with N deduced from the array. An effect with an editor that is a synth
// gives "hasEditor isSynth". Bits without an entry are passed over, so "none" means that no listed
// bit is set, not that flags is zero.
template <int N>
std::string flagNames(VstInt32 flags, const FlagName (&names)[N]) {
    std::string text;
    for (const auto& entry : names)
        if (flags & entry.flag) text += (text.empty() ? "" : " ") + std::string(entry.name);
    return text.empty() ? "none" : text;
}

// The opcode chooses between input and output pins, and the pin's number goes as the index. A pin
// the effect does not describe still gets a line, so the lines match the count.
void printPins(PluginHost& host, VstInt32 opcode, const char* heading, VstInt32 count) {
    std::printf("%s: %d\n", heading, static_cast<int>(count));
    for (VstInt32 i = 0; i < count; ++i) {
        VstPinProperties pin;
        // Fields the effect leaves unwritten then read as zero or as an empty label instead of
        // what was on the stack.
        std::memset(&pin, 0, sizeof pin);
        if (!host.dispatch(opcode, i, 0, &pin)) {
            std::printf("  %d: (no properties)\n", static_cast<int>(i));
            continue;
        }
        // The effect may fill the whole label without a terminating zero; this keeps %s inside the
        // array.
        pin.label[sizeof pin.label - 1] = 0;
        std::printf("  %d: \"%s\" flags %s\n", static_cast<int>(i), pin.label,
                    flagNames(pin.flags, pinFlags).c_str());
    }
}

// Carries kivhost's general plug-in calls over to one loaded effect. It keeps no copy of the
// counts and flags but reads them from the AEffect at each call, so a change the effect makes
// there is seen at the next one.
class Vst2Plugin : public HostedPlugin {
  public:
    explicit Vst2Plugin(std::unique_ptr<PluginHost> loaded) : host(std::move(loaded)) {}

    const char* interfaceName() const override { return "VST 2"; }

    void printIdentity() override {
        AEffect* effect = host->effect();
        std::printf("effect: %s\n", host->text(effGetEffectName).c_str());
        std::printf("vendor: %s\n", host->text(effGetVendorString).c_str());
        std::printf("product: %s\n", host->text(effGetProductString).c_str());
        std::printf("vendor version: %ld\n",
                    static_cast<long>(host->dispatch(effGetVendorVersion)));
        std::printf("unique id: %s\n", fourCharacters(effect->uniqueID).c_str());
        std::printf("flags: %s\n", flagNames(effect->flags, effectFlags).c_str());
        printPins(*host, effGetInputProperties, "inputs", effect->numInputs);
        printPins(*host, effGetOutputProperties, "outputs", effect->numOutputs);
    }
    std::string effectName() override { return host->text(effGetEffectName); }

    int inputCount() override { return host->effect()->numInputs; }
    int outputCount() override { return host->effect()->numOutputs; }

    int parameterCount() override { return host->effect()->numParams; }
    std::string parameterName(int index) override { return host->text(effGetParamName, index); }
    std::string parameterLabel(int index) override { return host->text(effGetParamLabel, index); }
    std::string parameterDisplay(int index) override {
        return host->text(effGetParamDisplay, index);
    }
    float parameter(int index) override { return host->getParameter(index); }
    ParameterRange parameterRange(int index) override {
        // The :: is needed: inside the class the plain name means this method, which hides the
        // free function.
        return ::parameterRange(host->effect()->uniqueID, index);
    }
    void setParameter(int index, float value) override { host->setParameter(index, value); }

    int programCount() override { return host->effect()->numPrograms; }
    std::string programName(int index) override {
        return host->text(effGetProgramNameIndexed, index, -1);
    }
    // The program's number travels as the value, not as the index, which stays 0.
    void setProgram(int index) override { host->dispatch(effSetProgram, 0, index); }

    // Effects that take the rate up when suspended see it before processing starts.
    void prepare() override {
        // The rate goes in the float argument and the block size in the value. The effect is left
        // suspended, so resume() has to come before processing.
        host->dispatch(effSetSampleRate, 0, 0, nullptr, host->settings().sampleRate);
        host->dispatch(effSetBlockSize, 0, host->settings().blockSize);
        host->suspend();
    }
    void resume() override { host->resume(); }
    void suspend() override { host->suspend(); }
    // Overwrites the outputs, where accumulate() adds to what they hold. canReplace() reports the
    // effect's flag for this call, but the flag is not tested here.
    void process(float** inputs, float** outputs, int frames) override {
        host->processReplacing(inputs, outputs, frames);
    }
    bool canAccumulate() override { return true; }
    void accumulate(float** inputs, float** outputs, int frames) override {
        host->process(inputs, outputs, frames);
    }
    bool canReplace() override { return host->effect()->flags & effFlagsCanReplacing; }

    bool editorSize(int& width, int& height, std::string& error) override {
        // The effect points this at a rectangle of its own, so nothing is freed here. An empty or
        // reversed rectangle is refused, so width and height are positive on success: left 10 and
        // right 650 give a width of 640. On failure both are left untouched.
        ERect* rect = nullptr;
        // The flag is tested first so that an effect without an editor is not asked for a
        // rectangle.
        if (!(host->effect()->flags & effFlagsHasEditor)) {
            error = "the plug-in has no editor";
            return false;
        }
        if (!host->dispatch(effEditGetRect, 0, 0, &rect) || !rect || rect->right <= rect->left ||
            rect->bottom <= rect->top) {
            error = "the plug-in gives no size for its editor";
            return false;
        }
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
        return true;
    }
    bool openEditor(void* parent, std::string& error) override {
        (void)error;
        // The effect's answer is not looked at: this method answers true in each case and leaves
        // error alone.
        host->dispatch(effEditOpen, 0, 0, parent);
        return true;
    }
    void idleEditor() override { host->dispatch(effEditIdle); }
    void closeEditor() override { host->dispatch(effEditClose); }

    std::vector<AutomationEvent> automation() override { return host->automation(); }

    const char* processCallName() const override { return "processReplacing"; }
    bool hasEditor(std::string& why) override {
        // Goes by the flag alone and sends the effect nothing; whether the editor has a usable
        // size is for editorSize() to find out.
        if (host->effect()->flags & effFlagsHasEditor) return true;
        why = "the effect has no editor";
        return false;
    }

  private:
    // The only owner of the loaded effect, which goes when this object does.
    std::unique_ptr<PluginHost> host;
};

}  // namespace

std::unique_ptr<HostedPlugin> loadVst2Plugin(const std::string& path, const HostSettings& settings,
                                             std::string& error) {
    auto host = PluginHost::load(path, settings, error);
    // Null goes back to the caller, with error as PluginHost::load left it.
    if (!host) return nullptr;
    return std::unique_ptr<HostedPlugin>(new Vst2Plugin(std::move(host)));
}
