// A CLAP plug-in behind kivhost's commands: a .clap file's entry initialised, one plug-in
// of its factory made with kivhost's host record, its audio ports' channels as the pins,
// its params as the parameters (plain values, texts by value_to_text), the presets its
// preset-discovery provider names inside the plug-in as the programs (loaded through
// preset-load), and its gui embedded in kivhost's window, idled through the timers and,
// on Linux, the file descriptors it registered. The calls follow the interface's order:
// parameters before activation go through flush, later ones as events of the next block.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clap/clap_audio_ports.h"
#include "clap/clap_gui.h"
#include "clap/clap_params.h"
#include "clap/clap_plugin.h"
#include "clap/clap_posix_fd_support.h"
#include "clap/clap_preset_load.h"
#include "clap/clap_process.h"
#include "clap/clap_state.h"
#include "clap/clap_timer_support.h"
#include "host/clap_preset_index.h"
#include "host/hosted_plugin.h"

class ClapHostedPlugin : public HostedPlugin {
  public:
    // Loads the plug-in that plugin names: a .clap file, or "FILE#ID" for one of several.
    static std::unique_ptr<ClapHostedPlugin> load(const std::string& plugin,
                                                  const HostSettings& settings, std::string& error);
    ~ClapHostedPlugin() override;

    const char* interfaceName() const override { return "CLAP"; }
    void printIdentity() override;
    std::string effectName() override;

    int inputCount() override { return inputChannels; }
    int outputCount() override { return outputChannels; }

    int parameterCount() override { return static_cast<int>(parameters.size()); }
    std::string parameterName(int index) override;
    std::string parameterLabel(int index) override;
    std::string parameterDisplay(int index) override;
    float parameter(int index) override;
    ParameterRange parameterRange(int index) override;
    void setParameter(int index, float value) override;

    int programCount() override { return static_cast<int>(presets.size()); }
    std::string programName(int index) override;
    void setProgram(int index) override;

    void prepare() override {}
    void resume() override;
    void suspend() override;
    void process(float** inputs, float** outputs, int frames) override;

    bool editorSize(int& width, int& height, std::string& error) override;
    bool openEditor(void* parent, std::string& error) override;
    void idleEditor() override;
    void closeEditor() override;

    std::vector<AutomationEvent> automation() override;

    void automate(int index, float value) override;
    bool restart(float sampleRate, int blockSize) override;
    bool resumed() override { return activated && processing; }
    bool inPlaceAllowed(std::string& why) override;
    bool hasEditor(std::string& why) override;
    bool saveState(std::vector<uint8_t>& state, std::string& why) override;
    bool restoreState(const std::vector<uint8_t>& state) override;

    // What the plug-in sent the host from its editor, in order: gesture begins and ends
    // and values, by parameter index.
    enum class EditKind { begin, value, end };
    struct Edit {
        EditKind kind;
        int index;
        double value;
    };
    std::vector<Edit> edits();

    // The plug-in record and kivhost's host record, for calls of the interface's own.
    const clap_plugin* plugin() const { return instance; }
    const clap_host* host() const { return &hostRecord; }
    bool active() const { return activated; }
    // Parameters changed through the host's rescan, and errors preset-load reported.
    int valueRescans() const { return rescans; }
    const std::vector<std::string>& presetErrors() const { return presetFailures; }
    // The timers and file descriptors the plug-in has registered.
    int timerCount() const { return static_cast<int>(timers.size()); }
    int descriptorCount() const { return static_cast<int>(descriptors.size()); }

  private:
    friend struct ClapHostTables;

    explicit ClapHostedPlugin(const HostSettings& settings);
    bool open(const std::string& file, const std::string& id, std::string& error);
    const void* hostExtension(const char* id) const;
    // Hands the queued changes and takes the plug-in's events, through flush; with
    // unlessProcessing not while a block is being processed (which takes them instead).
    void flushChanges(bool unlessProcessing);
    void takeOutput(const clap_event_header* event);
    int indexOfParameter(clap_id id) const;

    static const clap_host* self(const clap_host* host);

    HostSettings settings;
    void* library = nullptr;
    const clap_plugin_entry* entry = nullptr;
    bool entryInitialised = false;
    clap_host hostRecord = {};
    const clap_plugin* instance = nullptr;
    bool pluginInitialised = false;
    std::string pluginId, name, vendor, version, features;

    const clap_plugin_audio_ports* audioPorts = nullptr;
    const clap_plugin_params* params = nullptr;
    const clap_plugin_gui* gui = nullptr;
    const clap_plugin_timer_support* timerSupport = nullptr;
    const clap_plugin_posix_fd_support* fdSupport = nullptr;
    const clap_plugin_preset_load* presetLoad = nullptr;
    const clap_plugin_state* stateExtension = nullptr;

    std::vector<uint32_t> inputPorts, outputPorts;  // channels of each port
    int inputChannels = 0, outputChannels = 0;
    std::vector<clap_param_info> parameters;
    std::vector<ClapPreset> presets;

    bool activated = false, processing = false;
    bool guiCreated = false;
    int64_t steadyTime = 0;

    // Host changes waiting for the next block (or flush), and what the plug-in sent.
    std::mutex changesLock;
    std::vector<clap_event_param_value> changes;
    std::mutex outputLock;
    std::vector<AutomationEvent> automationEvents;
    std::vector<Edit> editEvents;
    // Process and flush never at once (gui plays on a thread of its own).
    std::mutex audioLock;
    std::atomic<bool> flushRequested{false}, callbackRequested{false};
    std::atomic<int> rescans{0};
    std::vector<std::string> presetFailures;

    struct Timer {
        clap_id id;
        uint32_t period;
    };
    std::vector<Timer> timers;
    clap_id nextTimer = 1;
    std::vector<int> descriptors;
};
