// kivhost: a command-line host for VST 2, VST 3 and CLAP plug-ins, and on Linux for LV2
// plug-ins.
#include <cstdio>
#include <cstring>

#include "host/commands.h"

namespace {

// Picks a command by the first argument and hands the words after it to that command's function,
// whose result becomes the exit code. The usage text and the dispatch in main sit under the same
// build switches, so snapshot and gui are listed just where they are also recognised; a change to
// one place needs the other.
const char* const usage =
    "usage: kivhost COMMAND ...\n"
#ifdef KIV_HOST_LV2
    "  PLUGIN: a VST 2 library, an LV2 bundle folder or an LV2 plug-in's URI, a VST 3\n"
    "          bundle (.vst3) or a CLAP file (.clap, or FILE.clap#ID)\n"
#else
    "  PLUGIN: a VST 2 library, a VST 3 bundle or module (.vst3) or a CLAP file (.clap, or\n"
    "          FILE.clap#ID)\n"
#endif
    "  kivhost info PLUGIN\n"
    "      names, flags, pins, parameters and programs of the plug-in\n"
    "  kivhost process PLUGIN IN OUT [--program N] [--set INDEX=VALUE]... [--force-value]\n"
    "                  [--block FRAMES] [--accumulating] [--latency SAMPLES] [--format FORMAT]\n"
    "                  [--sidechain FILE] [--all-outputs]\n"
    "      runs the sound file IN through the plug-in into OUT\n"
    "  kivhost validate PLUGIN [--strict] [--quick] [--seed N] [--check ID[,ID]...]\n"
    "                  [--time-limit SECONDS] [--memory-limit MIB] [--json]\n"
    "      checks the plug-in as a careful host would, through its interface, each check\n"
    "      in a process of its own\n"
#if defined(KIV_HOST_X11) || defined(KIV_HOST_WIN32)
    "  kivhost snapshot PLUGIN OUT.png [--program N] [--set INDEX=VALUE]... [--force-value]\n"
    "                   [--audio IN [--at SECONDS]] [--click X,Y]...\n"
#ifdef KIV_HOST_X11
    "      writes a picture of the editor in an X window (an Xvfb of its own without a\n"
    "      display), after the program, settings, IN played up to SECONDS and clicks,\n"
    "      and prints the automation the clicks send\n"
#else
    "      writes a picture of the editor in a window, after the program, settings,\n"
    "      IN played up to SECONDS and clicks, and prints the automation the clicks send\n"
#endif
    "  kivhost gui PLUGIN [--program N] [--set INDEX=VALUE]... [--force-value] [--audio IN]\n"
    "      shows the editor in a window, IN looping through the plug-in in real time,\n"
    "      and prints the automation it sends\n"
#endif
    ;

}  // namespace

// Gives back 1 so that a caller can report its error and end in one statement, as in return
// fail(error).
int fail(const std::string& message) {
    std::fprintf(stderr, "kivhost: %s\n", message.c_str());
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        // Requested help goes to standard output with code 0. A call without a command gets the
        // same text on standard error with code 2, distinct from the 1 of fail.
        std::fputs(usage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    const std::string command = argv[1];
    // argc is at least 2 here, so the range is valid; a bare "kivhost info" gives an empty list,
    // which the command itself must refuse.
    const Arguments arguments(argv + 2, argv + argc);
    if (command == "info") return infoCommand(arguments);
    if (command == "process") return processCommand(arguments);
    if (command == "validate") return validateCommand(arguments);
#if defined(KIV_HOST_X11) || defined(KIV_HOST_WIN32)
    if (command == "snapshot") return snapshotCommand(arguments);
    if (command == "gui") return guiCommand(arguments);
#endif
    // A build with neither window system sends snapshot and gui here too.
    return fail("unknown command: " + command + " (kivhost --help lists the commands)");
}
