// A plug-in's editor as an LV2 X11 UI: the kit's editor embedded into the host's parent
// window, reaching its effect through the instance-access feature. Edits go to the host
// through the write function; values the host sends show in the editor.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <atomic>
#include <memory>
#include <thread>

#include "formats/lv2/lv2_effect.h"

class Lv2Editor final : public EffectInstance::EditListener {
  public:
    // Null without a parent window, without the effect's instance, or where the editor
    // cannot open (its instance has one open already, or there is no display).
    static Lv2Editor* create(const Plugin& plugin, const char* pluginUri,
                             LV2UI_Write_Function write, LV2UI_Controller controller,
                             LV2UI_Widget* widget, const LV2_Feature* const* features);
    ~Lv2Editor();
    Lv2Editor(const Lv2Editor&) = delete;
    Lv2Editor& operator=(const Lv2Editor&) = delete;

    void portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
    // Passes on the edits made on other threads, then idles the editor.
    int idle();

    void parameterEdited(int index, float value) override;

  private:
    Lv2Editor(Lv2Effect& effect, LV2UI_Write_Function write, LV2UI_Controller controller);
    void write(int index, float value);

    Lv2Effect& effect;
    LV2UI_Write_Function writeFunction;
    LV2UI_Controller controller;
    std::thread::id uiThread = std::this_thread::get_id();
    int parameterCount;
    // Edits that arrived on other threads, waiting for the next idle.
    std::unique_ptr<std::atomic<float>[]> waitingValue;
    std::unique_ptr<std::atomic<bool>[]> waiting;
};
