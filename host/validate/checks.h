// The checks of kivhost validate: what a careful host vendor tries before trusting a
// plug-in, through the plug-in interface alone. Each runs in a process of its own and ends
// it; a check that returns has passed.
#pragma once

#include <vector>

#include "host/validate/check_context.h"

struct Check {
    const char* id;    // as --check takes it
    const char* name;  // as the report prints it
    // Its name at the strict level, where it tries more; null where it is the same.
    const char* strictName;
    bool strictOnly;  // run at the strict level only
    void (*run)(const ValidateContext&);

    const char* nameAt(bool strict) const { return strict && strictName ? strictName : name; }
};

// Every check of a VST 2 plug-in, in the order they run; the first loads the plug-in, and
// the others run only once it has.
const std::vector<Check>& allChecks();
// The checks of a plug-in of the interface, in the same way: for VST 2 allChecks(), for the
// others those of what every host does, through kivhost's plug-in interface, with the
// interface's own.
const std::vector<Check>& checksOf(PluginInterface kind);

// The checks, by subject.
void checkLoad(const ValidateContext& context);
void checkInstances(const ValidateContext& context);
void checkOldHost(const ValidateContext& context);
void checkRequests(const ValidateContext& context);
void checkDocumentedAnswers(const ValidateContext& context);
void checkRecordRequests(const ValidateContext& context);
void checkRatesAndBlocks(const ValidateContext& context);
void checkOddRates(const ValidateContext& context);
void checkGuards(const ValidateContext& context);
void checkInPlace(const ValidateContext& context);
void checkOddInput(const ValidateContext& context);
void checkConcurrentChanges(const ValidateContext& context);
void checkSavedState(const ValidateContext& context);
void checkEditors(const ValidateContext& context);

// The checks of plug-ins of the other interfaces.
void checkHostedLoad(const ValidateContext& context);
void checkHostedInstances(const ValidateContext& context);
void checkHostedRatesAndBlocks(const ValidateContext& context);
void checkHostedOddRates(const ValidateContext& context);
void checkHostedGuards(const ValidateContext& context);
void checkHostedInPlace(const ValidateContext& context);
void checkHostedOddInput(const ValidateContext& context);
void checkHostedConcurrentChanges(const ValidateContext& context);
void checkHostedSavedState(const ValidateContext& context);
void checkHostedDamagedState(const ValidateContext& context);
void checkHostedActivation(const ValidateContext& context);
void checkHostedEditors(const ValidateContext& context);
#ifdef KIV_HOST_LV2
void checkLv2Calls(const ValidateContext& context);
#endif
void checkVst3Calls(const ValidateContext& context);
void checkClapCalls(const ValidateContext& context);
