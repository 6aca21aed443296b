// An effect's saved state (formats/adapter/effect_state.h) through a host's byte stream.
#pragma once

#include "formats/adapter/effect_instance.h"
#include "vst3/vst3_base.h"

// Writes the whole state; false when the stream took less of it.
bool writeEffectState(EffectInstance& effect, vst3::IBStream& stream);

// Reads a state of this effect from the stream, at most as many bytes as this effect's
// state has (a stream may go on with what is not ours), and loads it when it is whole
// and of this plug-in and version; anything else leaves the effect as it was. An empty
// stream is taken as no state at all where emptyIsNone says so.
enum class StreamLoad { loaded, nothing, refused };
StreamLoad readEffectState(EffectInstance& effect, vst3::IBStream& stream, bool emptyIsNone);
