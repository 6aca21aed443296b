// Parameter values as the effect displays them ("50.00000 %"), and values back from such
// texts, for the params extension. Hosts ask for the text of any value, which the effect
// that plays must not take: an effect of its own, made when first needed, holds the
// values shown. Main thread only, one call at a time for all instances of the library.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "formats/adapter/effect_instance.h"

class ClapValueTexts {
  public:
    explicit ClapValueTexts(const Plugin& plugin) : record(plugin) {}

    // current: the asking instance's values (count of them), which the shown effect takes
    // first, in case a text depends on other parameters. False where the effect cannot be
    // made, the index is out of range or the text does not fit.
    bool text(const float* current, int count, int index, float value, char* out,
              std::size_t capacity);
    // The value whose text is nearest to the one given: the display number with or without
    // the label, or for a stepped parameter a step's name. False for a text that is none.
    bool value(const float* current, int count, int index, const char* text, float& value);
    // Ends the shown effect (the library's last deinit).
    void release();

  private:
    bool prepare(const float* current, int count, int index);
    std::string shown(int index, float value);
    // The display's number for the value; false where the display is no number.
    bool number(int index, float value, double& out);

    const Plugin& record;
    std::mutex lock;
    std::unique_ptr<EffectInstance> effect;
};
