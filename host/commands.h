// kivhost's commands. Each takes its arguments after the command word and answers the
// process exit code; errors are reported as one line on stderr.
#pragma once

#include <string>
#include <vector>

typedef std::vector<std::string> Arguments;

int infoCommand(const Arguments& arguments);
int processCommand(const Arguments& arguments);
int validateCommand(const Arguments& arguments);
#if defined(KIV_HOST_X11) || defined(KIV_HOST_WIN32)
// The editor in a window of the window system: pictured, or shown until closed.
int snapshotCommand(const Arguments& arguments);
int guiCommand(const Arguments& arguments);
#endif

// Prints "kivhost: <message>" on stderr and answers the failure exit code.
int fail(const std::string& message);
