// Kiv Dualmira, the M-S plug-in, as every plug-in interface and in-process host makes it.
#pragma once

#include "frame/plugin.h"

extern const Plugin dualmiraPlugin;
