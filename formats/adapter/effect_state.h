// An effect's state as plug-in interfaces keep it in a host's project: the current
// program, every parameter value and every program's name, behind a header naming the
// layout's version and the plug-in. All numbers little-endian:
//   "KivS", uint32 version (1), uint32 VST 2 unique ID, uint32 program count,
//   uint32 parameter count, int32 current program, float32 values[parameter count],
//   char names[program count][24] (each ending in a zero byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/adapter/effect_instance.h"

constexpr uint32_t kEffectStateVersion = 1;

std::vector<uint8_t> saveEffectState(EffectInstance& effect);
// The size of the effect's state in bytes, for interfaces that read it from a stream.
std::size_t effectStateSize(EffectInstance& effect);

enum class StateLoad { loaded, damaged, laterVersion, otherPlugin };

// Checks the whole state before it changes anything: a refused state leaves the effect
// as it was. A loaded one makes the saved names the programs', the saved program current,
// then gives every parameter its saved value in parameter order.
StateLoad loadEffectState(EffectInstance& effect, const uint8_t* data, std::size_t size);
