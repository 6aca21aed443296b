// An enhancer instance made directly, with a host callback whose answers a test sets.
#pragma once

#include "enhancer/spatiora_editor.h"
#include "tests/support/direct_host.h"
