// A controller instance made directly, with a host callback whose answers a test sets.
#pragma once

#include "controller/balvetta_editor.h"
#include "tests/support/direct_host.h"
