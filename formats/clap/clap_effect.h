// One CLAP plug-in instance: the clap_plugin record the host holds, the effect behind it
// (made at init through the plug-in's record), and the rules of the interface's threads
// and states, checked on every call so that a call out of place is refused instead of
// reaching the effect: main-thread calls come from the thread of init, activate only while
// not active, process only while processing, never two audio calls at once.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "clap/clap_audio_ports.h"
#include "clap/clap_params.h"
#include "clap/clap_plugin.h"
#include "clap/clap_preset_load.h"
#include "clap/clap_process.h"
#include "clap/clap_state.h"
#include "formats/adapter/effect_instance.h"
#include "formats/adapter/pending_parameters.h"
#include "formats/clap/clap_edit_queue.h"
#include "formats/clap/clap_editor.h"

class ClapModule;

class ClapEffect final : public EffectInstance::EditListener {
  public:
    // Null where the host is none a plug-in can work with, or memory ran out.
    static const clap_plugin* create(const ClapModule& module, const clap_host* host);
    // The instance of a record this library made; null for anything else.
    static ClapEffect* of(const clap_plugin* plugin);

    bool init();
    void destroy();
    bool activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    int32_t process(const clap_process* block);
    const void* extension(const char* id);

    uint32_t portCount(bool input) const;
    bool portInfo(uint32_t index, bool input, clap_audio_port_info* info) const;

    uint32_t parameterCount() const;
    bool parameterInfo(uint32_t index, clap_param_info* info) const;
    bool parameterValue(clap_id id, double* value) const;
    bool valueToText(clap_id id, double value, char* text, uint32_t capacity);
    bool textToValue(clap_id id, const char* text, double* value);
    void flush(const clap_input_events* in, const clap_output_events* out);

    bool save(const clap_ostream* stream);
    bool load(const clap_istream* stream);
    uint32_t latency() const;
    bool loadPreset(uint32_t kind, const char* location, const char* key);

    // The gui extension, null before init or off the main thread.
    ClapEditor* editor();

    void parameterEdited(int index, float value) override;

  private:
    ClapEffect(const ClapModule& module, const clap_host* host);
    ~ClapEffect() = default;

    bool onMainThread() const { return initialised && std::this_thread::get_id() == mainThread; }
    // The host's value as the effect's: within the parameter's range; false for events
    // that are no parameter value of this effect.
    bool parameterChange(const clap_event_header* event, int& index, float& value) const;
    void takeEvents(const clap_input_events* in);
    void sendEdits(const clap_output_events* out);
    void tellValuesChanged();
    bool channels(const clap_audio_buffer* buffers, uint32_t count, float** out) const;

    // Marks an audio-thread call (process, flush, reset) for its length; one that finds
    // another under way is refused. Plain loads and stores: a host that overlaps the calls
    // breaks the interface's rule, and the check must cost process nothing.
    class AudioCall {
      public:
        explicit AudioCall(std::atomic<bool>& busy)
            : flag(busy), entered(!busy.load(std::memory_order_relaxed)) {
            if (entered) flag.store(true, std::memory_order_relaxed);
        }
        ~AudioCall() {
            if (entered) flag.store(false, std::memory_order_relaxed);
        }
        std::atomic<bool>& flag;
        const bool entered;
    };

    clap_plugin record;
    const ClapModule& module;
    const clap_host* host;
    const clap_host_params* hostParams = nullptr;
    const clap_host_preset_load* hostPresets = nullptr;
    std::unique_ptr<EffectInstance> instance;
    std::unique_ptr<ClapEditor> gui;
    std::thread::id mainThread;
    std::atomic<bool> initialised{false}, active{false}, processing{false}, inAudioCall{false};
    uint32_t largestBlock = 0;
    PendingParameters pending;
    ClapEditQueue edits;
};
