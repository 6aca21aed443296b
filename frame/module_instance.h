// The plug-in library's own module handle (an HINSTANCE on Windows), through which the
// editor kit loads the library's bitmap resources. Windows' loader hands it to DllMain;
// it stays null on systems without one.
#pragma once

#include <atomic>

extern std::atomic<void*> moduleInstance;
