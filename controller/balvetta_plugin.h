// Kiv Balvetta, the controller, as every plug-in interface and in-process host makes it.
#pragma once

#include "frame/plugin.h"

extern const Plugin balvettaPlugin;
