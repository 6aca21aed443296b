// A plug-in as kivhost's commands drive it, whichever plug-in interface it was loaded
// through: VST 2 (a library), LV2 (a bundle or a plug-in URI), VST 3 (a .vst3 bundle) or
// CLAP (a .clap file). Parameters and programs are numbered as the plug-in numbers them,
// values are the plug-in's own (normalised for VST 2).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/options.h"
#include "host/plugin_host.h"

class HostedPlugin {
  public:
    virtual ~HostedPlugin() = default;

    // "VST 2", "LV2", "VST 3", "CLAP".
    virtual const char* interfaceName() const = 0;
    // kivhost info's first lines: names, identity, the interface's own facts, the pins.
    virtual void printIdentity() = 0;
    virtual std::string effectName() = 0;

    virtual int inputCount() = 0;
    virtual int outputCount() = 0;

    virtual int parameterCount() = 0;
    virtual std::string parameterName(int index) = 0;
    virtual std::string parameterLabel(int index) = 0;
    virtual std::string parameterDisplay(int index) = 0;
    virtual float parameter(int index) = 0;
    virtual ParameterRange parameterRange(int index) = 0;
    // Before processing starts or between blocks; the plug-in has it by the next block.
    virtual void setParameter(int index, float value) = 0;

    virtual int programCount() = 0;
    virtual std::string programName(int index) = 0;
    virtual void setProgram(int index) = 0;

    // The first steps before processing, at the rate and block size the plug-in was
    // loaded with; a program and settings follow, then resume.
    virtual void prepare() = 0;
    virtual void resume() = 0;
    virtual void suspend() = 0;
    // Replaces the outputs with the block's result.
    virtual void process(float** inputs, float** outputs, int frames) = 0;
    // Adds the block's result to the outputs, where the interface has such a call.
    virtual bool canAccumulate() { return false; }
    virtual void accumulate(float** inputs, float** outputs, int frames) {
        (void)inputs, (void)outputs, (void)frames;
    }
    virtual bool canReplace() { return true; }

    // The editor's size; false with error set when there is no editor or no size. Some
    // interfaces tell the size only once the editor is open (editorSizedWhenOpen).
    virtual bool editorSize(int& width, int& height, std::string& error) = 0;
    virtual bool editorSizedWhenOpen() { return false; }
    // Opens the editor in the parent window (an X Window or an HWND).
    virtual bool openEditor(void* parent, std::string& error) = 0;
    virtual void idleEditor() = 0;
    virtual void closeEditor() = 0;

    // The parameter changes the plug-in sent to the host (its editor's edits) so far.
    virtual std::vector<AutomationEvent> automation() = 0;

    // What a host that judges plug-ins (kivhost validate) needs besides.

    // The name of the interface's process call, as reports name it ("run", "process").
    virtual const char* processCallName() const { return "process"; }
    // A parameter change from any thread while another processes, as a host's automation
    // sends it: the plug-in has it by one of the next blocks.
    virtual void automate(int index, float value) { setParameter(index, value); }
    // A program chosen on the host's main thread while another processes, in the way the
    // interface lets hosts do it then.
    virtual void setProgramWhileProcessing(int index) { setProgram(index); }
    // A new sample rate and largest block for a suspended plug-in; false where the
    // interface takes the rate only when an instance is made (a new one must be).
    virtual bool restart(float sampleRate, int blockSize) {
        (void)sampleRate, (void)blockSize;
        return false;
    }
    // Whether the plug-in took the last resume (where the interface lets it refuse).
    virtual bool resumed() { return true; }
    // Whether hosts may hand the plug-in its outputs in its input buffers; where not, why.
    virtual bool inPlaceAllowed(std::string& why) {
        (void)why;
        return true;
    }
    // Whether it has an editor that kivhost can open on this platform; where not, why.
    virtual bool hasEditor(std::string& why) = 0;

    // The plug-in's state as a host saves it in a project, as bytes; false where the
    // plug-in keeps none that the interface saves, with why.
    virtual bool saveState(std::vector<uint8_t>& state, std::string& why) {
        (void)state;
        why = std::string("kivhost saves no ") + interfaceName() + " state";
        return false;
    }
    // Restores a state as a host loads a project; answers whether the plug-in took it.
    // Before processing starts or between blocks.
    virtual bool restoreState(const std::vector<uint8_t>& state) {
        (void)state;
        return false;
    }
    // A saved state damaged as a broken or foreign project file damages it, in forms
    // that reach the plug-in (what kivhost's own framing holds stays whole), each with a
    // description. Bytes the plug-in reads as they are: cut short, emptied, noise.
    struct DamagedState {
        std::string what;
        std::vector<uint8_t> state;
    };
    virtual std::vector<DamagedState> damagedStates(const std::vector<uint8_t>& state,
                                                    unsigned seed) {
        return damagedStreams(state, seed);
    }
    static std::vector<DamagedState> damagedStreams(const std::vector<uint8_t>& stream,
                                                    unsigned seed);
};

// The interface a plug-in argument names, by its form alone (nothing is loaded).
enum class PluginInterface { vst2, lv2, vst3, clap };
PluginInterface interfaceNamed(const std::string& plugin);

// Loads the plug-in that the text names: a VST 2 library, an LV2 bundle folder or plug-in
// URI, a .vst3 bundle, a .clap file (a file of several plug-ins takes "FILE#ID"), at the
// settings' rate and block size. On failure returns null and sets error to one line.
std::unique_ptr<HostedPlugin> loadHostedPlugin(const std::string& plugin,
                                               const HostSettings& settings, std::string& error);
