// The analyser as main makes it, for hosts inside this process (the snapshot tool).
#pragma once

#include "vst/audioeffect.h"

AudioEffect* makeLumaphaseEffect(audioMasterCallback audioMaster);
