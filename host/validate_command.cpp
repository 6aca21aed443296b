// kivhost validate: judges a plug-in as a careful host would, through the plug-in
// interface alone. Every check, the first load included, runs in a process of its own with
// a limit on its time and memory (host/validate/check_runner.h), so that whatever the
// plug-in does there is reported as that check's failure and the other checks still run.
// The default level does what careful hosts do; --strict adds what no host sends. A VST 2
// library gets the checks of the VST 2 interface; an LV2, VST 3 or CLAP plug-in those of
// what every host does, through kivhost's plug-in interface, with its interface's own.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "host/commands.h"
#ifdef KIV_HOST_LV2
#include "host/lv2_world.h"
#endif
#include "host/validate/report.h"
#include "host/validate/validate_options.h"
#ifdef KIV_HOST_X11
#include "host/xvfb_server.h"
#endif

namespace {

#ifdef _WIN32
const Check& checkNamed(PluginInterface kind, const std::string& id) {
    for (const Check& check : checksOf(kind))
        if (id == check.id) return check;
    return checksOf(kind).front();
}
#endif

// The checks to run: the load first, then those named (or all of the level), in order.
std::vector<const Check*> checksToRun(const ValidateOptions& options) {
    std::vector<const Check*> chosen;
    const std::vector<Check>& checks = checksOf(options.context.pluginInterface);
    for (const Check& check : checks) {
        bool wanted = &check == &checks.front();
        if (options.checks.empty()) wanted = wanted || !check.strictOnly || options.context.strict;
        for (const std::string& id : options.checks) wanted = wanted || id == check.id;
        if (wanted) chosen.push_back(&check);
    }
    return chosen;
}

}  // namespace

int validateCommand(const Arguments& arguments) {
    ValidateOptions options;
    std::string error;
    if (!parseValidateOptions(arguments, options, error)) return fail(error);
    ValidateContext& context = options.context;
    // Repeated rounds leave the greater part of the time to the rest of the check.
    context.roundsBudget = 0.4 * options.limits.seconds;
#ifdef _WIN32
    // Every Windows desktop has windows for editors.
    context.display = true;
    if (!options.checkRecord.empty()) {
        if (options.checks.size() != 1) return fail("--check-record: one --check must go with it");
        return runCheckProcess(checkNamed(context.pluginInterface, options.checks.front()), context,
                               options.checkRecord);
    }
#endif
    // A plug-in that is not there is a mistake of the command line, not a finding: a file
    // that cannot be read, a folder that is no bundle, a bundle or URI that names none.
    std::error_code notRead;
    const bool folder = std::filesystem::is_directory(context.plugin, notRead);
    if (context.pluginInterface == PluginInterface::vst2) {
        if (folder)
            return fail(context.plugin +
                        ": a folder, but no plug-in bundle (LV2 and VST 3 bundles are folders "
                        "ending in .lv2 and .vst3)");
        if (FILE* file = std::fopen(context.plugin.c_str(), "rb"))
            std::fclose(file);
        else
            return fail(context.plugin + ": cannot load the library: " + std::strerror(errno));
    }
    if (context.pluginInterface == PluginInterface::vst3 && !folder) {
        if (FILE* file = std::fopen(context.plugin.c_str(), "rb"))
            std::fclose(file);
        else
            return fail(context.plugin +
                        ": no such VST 3 bundle or module: " + std::strerror(errno));
    }
    if (context.pluginInterface == PluginInterface::clap) {
        const std::string file = context.plugin.substr(0, context.plugin.rfind(".clap") + 5);
        if (FILE* opened = std::fopen(file.c_str(), "rb"))
            std::fclose(opened);
        else
            return fail(file + ": cannot load the library: " + std::strerror(errno));
    }
    if (context.pluginInterface == PluginInterface::lv2) {
#ifdef KIV_HOST_LV2
        LilvWorld* world = lilv_world_new();
        std::string error;
        const bool found = findLv2Plugin(world, context.plugin, error) != nullptr;
        lilv_world_free(world);
        if (!found) return fail(error);
#else
        return fail(context.plugin + ": this kivhost has no LV2 support");
#endif
    }
#ifdef KIV_HOST_X11
    // One display for every check, whatever the environment: the one DISPLAY names, or an
    // Xvfb of kivhost's that lives until the last check is done.
    std::unique_ptr<XvfbServer> server;
    context.display = ensureDisplay(server, context.noDisplay);
#endif
    Report report(options);
    for (const Check* check : checksToRun(options)) {
        report.starting(*check);
        const CheckResult result = runCheck(*check, context, options.limits);
        report.finished(*check, result);
        // Nothing else can be judged of a plug-in that does not load.
        if (check == &checksOf(context.pluginInterface).front() &&
            result.status != CheckResult::kPassed)
            break;
    }
    return report.finish();
}
