// An M-S plug-in instance made directly, with a host callback whose answers a test sets.
#pragma once

#include "msstereo/dualmira_editor.h"
#include "tests/support/direct_host.h"
