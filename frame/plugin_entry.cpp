/*
 * Defines one shared flag, initially false, atomic so threads can access it without a data race.
 */
#include "frame/plugin_entry.h"

std::atomic<bool> outOfMemory{false};
