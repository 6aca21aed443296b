// The class identifier of a plug-in's VST 3 component, fixed forever by the rule hosts use
// to recognise the VST 3 successor of a VST 2 plug-in: "VST", the VST 2 unique ID, then the
// first nine bytes of the effect's name in lower case, zero-padded.
#pragma once

#include <cstdint>

#include "vst3/vst3_base.h"

vst3::Uid vst3ClassId(int32_t uniqueId, const char* effectName,
                      vst3::UidLayout layout = vst3::kPlatformUidLayout);
