// kivhost validate: judges a plug-in as a careful host would, through the plug-in
// interface alone. Every check, the first load included, runs in a process of its own with
// a limit on its time and memory (host/validate/check_runner.h), so that whatever the
// plug-in does there is reported as that check's failure and the other checks still run.
// The default level does what careful hosts do; --strict adds what no host sends.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "host/commands.h"
#include "host/validate/report.h"
#include "host/validate/validate_options.h"
#ifdef KIV_HOST_X11
#include "host/xvfb_server.h"
#endif

namespace {

#ifdef _WIN32
const Check& checkNamed(const std::string& id) {
    for (const Check& check : allChecks())
        if (id == check.id) return check;
    return allChecks().front();
}
#endif

// The checks to run: the load first, then those named (or all of the level), in order.
std::vector<const Check*> checksToRun(const ValidateOptions& options) {
    std::vector<const Check*> chosen;
    for (const Check& check : allChecks()) {
        bool wanted = &check == &allChecks().front();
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
        return runCheckProcess(checkNamed(options.checks.front()), context, options.checkRecord);
    }
#endif
    // A file that cannot be read is a mistake of the command line, not a finding; so is a
    // folder (an LV2 bundle, which validate does not judge).
    std::error_code notRead;
    if (std::filesystem::is_directory(context.plugin, notRead))
        return fail(context.plugin +
                    ": validate judges VST 2 plug-ins, a library file; this is a "
                    "folder");
    if (FILE* file = std::fopen(context.plugin.c_str(), "rb"))
        std::fclose(file);
    else
        return fail(context.plugin + ": cannot load the library: " + std::strerror(errno));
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
        if (check == &allChecks().front() && result.status != CheckResult::kPassed) break;
    }
    return report.finish();
}
