/*
 * Lists the checks for each plug-in interface and picks the list for the one being judged.
 * allChecks is a list of its own, while the LV2, VST 3 and CLAP lists share the hosted checks and
 * differ only in one entry, which hostedChecks puts between the common ones. checksOf builds those
 * lists on demand and falls back to allChecks for any other interface.
 */
#include "host/validate/checks.h"

// The third value of an entry, where it is not null, is another wording of the second that covers
// more, such as odd values, cleared records or NaN input. Ten names, "load" and "guards" among
// them, also stand in the hosted lists with other functions behind them, so a name identifies a
// check only together with its interface.
const std::vector<Check>& allChecks() {
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference and to the entries in it.
    static const std::vector<Check> checks = {
        {"load", "the library loads and makes an effect", nullptr, false, checkLoad},
        {"instances", "100 instances, several alive at once", nullptr, false, checkInstances},
        {"old-host", "no effect for a host of version 0", nullptr, true, checkOldHost},
        {"requests", "the requests hosts send, for every index",
         "every request, odd indices and values", false, checkRequests},
        {"documented-answers", "documented answers, texts within their buffers",
         "documented answers, texts within their buffers, odd values", false,
         checkDocumentedAnswers},
        {"records", "requests that take records of the host's",
         "requests that take records of the host's, cleared records", false, checkRecordRequests},
        {"rates-and-blocks", "sample rates 8000 to 384000, block sizes 0 to 65536", nullptr, false,
         checkRatesAndBlocks},
        {"odd-rates", "rates and block sizes no host sends, processing while suspended", nullptr,
         true, checkOddRates},
        {"guards", "output kept within its block, guard values around every buffer", nullptr, false,
         checkGuards},
        {"in-place", "in-place processing", nullptr, false, checkInPlace},
        {"odd-input", "silent, denormal and full-scale input",
         "silent, denormal, full-scale, NaN and infinite input", false, checkOddInput},
        {"concurrent-changes", "parameters and programs changed during processing",
         "parameters and programs changed during processing, odd values", false,
         checkConcurrentChanges},
        {"saved-state", "saved state restored into a new instance", nullptr, false,
         checkSavedState},
        {"editors", "editors opened and closed during processing", nullptr, false, checkEditors},
    };
    return checks;
}

namespace {

// The checks of what every host does, through kivhost's plug-in interface, around the
// interface's own (after the instances).
std::vector<Check> hostedChecks(const Check& own) {
    // Returned by value: each interface gets a separate vector, which checksOf keeps in a static.
    std::vector<Check> checks = {
        {"load", "the plug-in loads and makes an instance", nullptr, false, checkHostedLoad},
        {"instances", "100 instances, several alive at once", nullptr, false, checkHostedInstances},
    };
    // The order of the list is made here: "load", "instances", then the interface's own check in
    // third place, then the ten of rest. For CLAP that puts "clap-calls" third of 13. The entry is
    // copied, so the temporary that checksOf passes in may go once the call returns.
    checks.push_back(own);
    const std::vector<Check> rest = {
        {"rates-and-blocks", "sample rates 8000 to 384000, block sizes 0 to 65536", nullptr, false,
         checkHostedRatesAndBlocks},
        {"odd-rates", "rates and block sizes no host sends", nullptr, true, checkHostedOddRates},
        {"guards", "output kept within its block, guard values around every buffer", nullptr, false,
         checkHostedGuards},
        {"in-place", "in-place processing", nullptr, false, checkHostedInPlace},
        {"odd-input", "silent, denormal and full-scale input",
         "silent, denormal, full-scale, NaN and infinite input", false, checkHostedOddInput},
        {"concurrent-changes", "parameters and programs changed during processing",
         "parameters and programs changed during processing, odd values", false,
         checkHostedConcurrentChanges},
        {"saved-state", "saved state restored into a new instance", nullptr, false,
         checkHostedSavedState},
        {"damaged-state", "damaged states refused without a change",
         "damaged states refused without a change, every one", false, checkHostedDamagedState},
        {"activation", "suspended and resumed again and again", nullptr, false,
         checkHostedActivation},
        {"editors", "editors opened and closed during processing", nullptr, false,
         checkHostedEditors},
    };
    // The entries are copied, as rest is const and goes away with this call.
    checks.insert(checks.end(), rest.begin(), rest.end());
    return checks;
}

}  // namespace

// The returned reference is to a static list in every case, so it stays valid after the call.
const std::vector<Check>& checksOf(PluginInterface kind) {
#ifdef KIV_HOST_LV2
    // Without KIV_HOST_LV2 this block drops out, and with it the only use of checkLv2Calls here,
    // so such a build does not need that function for this list.
    static const std::vector<Check> lv2 = hostedChecks(
        {"lv2-calls", "LV2: instances at 8 and 384 kHz, run() of 0 frames",
         "LV2: 8 and 384 kHz, run() of 0 frames, careless calls", false, checkLv2Calls});
    // Returns before the statics below are reached, so asking for LV2 alone does not build the
    // other two lists.
    if (kind == PluginInterface::lv2) return lv2;
#endif
    // This list and the CLAP one are both built the first time control gets here, whichever kind
    // was asked for; later calls only compare and return.
    static const std::vector<Check> vst3 =
        hostedChecks({"vst3-calls", "VST 3: unknown interfaces, arrangements, blocks of 0 samples",
                      "VST 3: unknown interfaces, arrangements, 0 samples, careless calls", false,
                      checkVst3Calls});
    static const std::vector<Check> clap =
        hostedChecks({"clap-calls", "CLAP: unknown extensions, activations, blocks of 0 frames",
                      "CLAP: unknown extensions, 0 frames, careless calls, malformed events", false,
                      checkClapCalls});
    if (kind == PluginInterface::vst3) return vst3;
    if (kind == PluginInterface::clap) return clap;
    // PluginInterface::vst2, the default in ValidateContext, ends up here, as does any kind not
    // matched above.
    return allChecks();
}
