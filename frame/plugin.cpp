/*
 * Holds the library-wide flag that makes createEffect refuse new effects.
 */
#include "frame/plugin.h"

std::atomic<bool> outOfMemory{false};
