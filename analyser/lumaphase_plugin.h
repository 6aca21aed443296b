// Kiv Lumaphase, the analyser, as every plug-in interface and in-process host makes it.
#pragma once

#include "frame/plugin.h"

extern const Plugin lumaphasePlugin;
