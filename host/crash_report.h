// Where a check cannot run in a process of its own (Windows), a crash of the plug-in
// during it is reported as the check's failure: "FAILED" and what happened, then the
// process ends with exit code 1.
#pragma once

void reportCrashesAsFailure();
