// A plug-in source that reaches the window system past the kit: the layer check must refuse it.
#include "kit/platform/platform_window.h"
