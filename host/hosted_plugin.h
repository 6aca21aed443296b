// A plug-in as kivhost's commands drive it, whichever plug-in interface it was loaded
// through: VST 2 (a library), LV2 (a bundle or a plug-in URI), VST 3 (a .vst3 bundle) or
// CLAP (a .clap file). Parameters and programs are numbered as the plug-in numbers them,
// values are the plug-in's own (normalised for VST 2).
#pragma once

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
};

// Loads the plug-in that the text names: a VST 2 library, an LV2 bundle folder or plug-in
// URI, a .vst3 bundle, a .clap file (a file of several plug-ins takes "FILE#ID"), at the
// settings' rate and block size. On failure returns null and sets error to one line.
std::unique_ptr<HostedPlugin> loadHostedPlugin(const std::string& plugin,
                                               const HostSettings& settings, std::string& error);
