// A plug-in's effect as an LV2 plug-in instance: its ports, the control values it last
// handed to the effect, and the saved state of its program bank.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <atomic>
#include <memory>

#include "formats/adapter/effect_instance.h"
#include "formats/lv2/lv2_ports.h"

class Lv2Effect {
  public:
    // Null where the effect cannot be made (the rate is no rate, memory ran out).
    static Lv2Effect* create(const Plugin& plugin, double sampleRate,
                             const LV2_Feature* const* features);
    ~Lv2Effect() = default;
    Lv2Effect(const Lv2Effect&) = delete;
    Lv2Effect& operator=(const Lv2Effect&) = delete;

    // Ports beyond the plug-in's are ignored.
    void connect(uint32_t port, void* data);
    void activate() { instance.resume(); }
    void deactivate() { instance.suspend(); }
    // Hands the control values that changed since the last block to the effect, in
    // parameter order, then processes the block. Unconnected controls are left as they
    // are; a block whose audio ports are not all connected only takes the controls.
    void run(uint32_t frames);

    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle);
    // Makes the saved program current again and the programs' names the saved ones; the
    // next block hands every control value to the effect again, as they are the session's.
    // What is not of the saved types and sizes is left alone; with nothing usable, nothing
    // changes.
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    EffectInstance instance;
    // Whether an editor of this instance is open: it has one editor.
    std::atomic<bool> editorInUse{false};

  private:
    Lv2Effect(const Plugin& plugin, double sampleRate, int blockSize, const LV2_URID_Map* map);

    int parameterCount;
    float* audio[kAudioPorts] = {};
    std::unique_ptr<const float*[]> controls;
    // The bits of the value each control last handed over (NaN compares as itself).
    std::unique_ptr<uint32_t[]> handedOver;
    std::atomic<bool> handAllOver{true};
    LV2_URID programKey = 0, programNamesKey = 0, intType = 0, stringType = 0;
};
