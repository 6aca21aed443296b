/*
 * Crosses a constant table of plug-ins, each with its named settings and one option list per
 * interface, with the sample rates. Nested loops copy each combination into a flat vector that the
 * caller owns. The names and libraries are string literals, so their pointers outlive the local
 * table.
 */
#include "tests/vst3/vst3_process_cases.h"

std::vector<Vst3ProcessCase> vst3ProcessCases() {
    using Options = std::vector<std::string>;
    struct Settings {
        const char* name;
        // Both lists are written in full, so an edit to one needs its counterpart in the other.
        // They differ only for Kiv_Spatiora's parameter 5: 1 becomes 0.5, 2 becomes 1.
        Options vst2, vst3;
    };
    const struct {
        const char* library;
        std::vector<Settings> settings;
    } plugins[] = {
        {"Kiv_Balvetta",
         {{"defaults", {}, {}},
          {"program", {"--program", "3"}, {"--program", "3"}},
          {"settings",
           {"--set", "0=0.9", "--set", "2=0.2", "--set", "6=1", "--set", "1=0.7"},
           {"--set", "0=0.9", "--set", "2=0.2", "--set", "6=1", "--set", "1=0.7"}}}},
        {"Kiv_Lumaphase",
         {{"defaults", {}, {}},
          {"program", {"--program", "7"}, {"--program", "7"}},
          {"settings", {"--set", "1=1", "--set", "3=1"}, {"--set", "1=1", "--set", "3=1"}}}},
        {"Kiv_Spatiora",
         {{"defaults", {}, {}},
          {"program", {"--program", "8"}, {"--program", "8"}},
          {"program in odd blocks",
           {"--program", "17", "--block", "333"},
           {"--program", "17", "--block", "333"}},
          {"settings",
           {"--set", "5=1", "--set", "0=0.7", "--set", "1=0.6", "--set", "2=0.3"},
           {"--set", "5=0.5", "--set", "0=0.7", "--set", "1=0.6", "--set", "2=0.3"}},
          {"program then settings",
           {"--program", "12", "--set", "5=2", "--set", "1=0.1"},
           {"--program", "12", "--set", "5=1", "--set", "1=0.1"}}}},
        {"Kiv_Dualmira",
         {{"defaults", {}, {}},
          {"program", {"--program", "10"}, {"--program", "10"}},
          {"settings",
           {"--set", "0=0.4", "--set", "1=0.8", "--set", "2=0.6", "--set", "4=1"},
           {"--set", "0=0.4", "--set", "1=0.8", "--set", "2=0.6", "--set", "4=1"}}}},
    };
    std::vector<Vst3ProcessCase> cases;
    // The table's 14 settings at 44100 come first, then the same at 48000: 28 cases. Names such as
    // "defaults" recur, so a case is identified by library, rate and name together.
    for (int rate : {44100, 48000})
        for (const auto& plugin : plugins)
            for (const Settings& settings : plugin.settings)
                cases.push_back(
                    {settings.name, plugin.library, rate, settings.vst2, settings.vst3});
    return cases;
}
