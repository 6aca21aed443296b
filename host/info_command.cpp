// kivhost info: what a host learns of a plug-in by asking it.
#include <cstdio>

#include "host/commands.h"
#include "host/hosted_plugin.h"

// Loads the one plug-in named on the command line and asks it for its identity, then for its
// parameters and its programs, each printed with the index by which other calls address it. A
// wrong argument count or a failed load ends in fail, before anything reaches standard output.
int infoCommand(const Arguments& arguments) {
    if (arguments.size() != 1) return fail("info takes one argument: the plug-in");
    std::string error;
    auto plugin = loadHostedPlugin(arguments[0], HostSettings(), error);
    if (!plugin) return fail(error);

    plugin->printIdentity();
    const int parameters = plugin->parameterCount();
    std::printf("parameters: %d\n", parameters);
    for (int i = 0; i < parameters; ++i)
        std::printf("  %d: name \"%s\" label \"%s\" display \"%s\" value %g\n", i,
                    plugin->parameterName(i).c_str(), plugin->parameterLabel(i).c_str(),
                    plugin->parameterDisplay(i).c_str(), plugin->parameter(i));

    const int programs = plugin->programCount();
    std::printf("programs: %d\n", programs);
    for (int i = 0; i < programs; ++i)
        std::printf("  %d: \"%s\"\n", i, plugin->programName(i).c_str());
    return 0;
}
