// A frame source that reaches up into a plug-in: the layer check must refuse it.
#include "controller/balvetta_effect.h"
