// What every check knows and can do in its own process: the run's settings, and the calls
// through which it names what it is doing, fails or gives up.
#pragma once

#include <memory>
#include <random>
#include <string>

#include "host/hosted_plugin.h"
#include "host/plugin_host.h"
#include "host/validate/check_record.h"

struct ValidateContext {
    std::string plugin;
    // The interface the plug-in is judged through, as its argument names it.
    PluginInterface pluginInterface = PluginInterface::vst2;
    unsigned seed = 1;
    bool quick = false;
    // Also what no host sends: odd values and rates, requests out of order.
    bool strict = false;
    // Editors have a window system to open in (on Linux an X display that answers), or
    // why they have none.
    bool display = false;
    std::string noDisplay;
    // Seconds a check that repeats a round many times may spend on its rounds: a slow
    // plug-in (an editor drawn by a software renderer) does fewer of them rather than
    // running out of time.
    double roundsBudget = 120;
};

// Seconds since the check began.
double secondsInCheck();

// The record this process reports into; set as a check begins.
void reportInto(CheckRecord* record);

// Names the call about to be made and its values: the failure, crash or hang that follows
// is reported with them. Safe from any thread.
void during(const std::string& call, const std::string& values = "");

// Ends the check as failed with what was seen (at the call last named) or as not applying,
// with the reason. The process ends here.
[[noreturn]] void failCheck(const std::string& seen);
[[noreturn]] void skipCheck(const std::string& reason);
inline void expect(bool condition, const std::string& seen) {
    if (!condition) failCheck(seen);
}

// A new instance of the plug-in, loaded and opened as a host does; a failure to make one
// fails the check.
std::unique_ptr<PluginHost> instance(const ValidateContext& context,
                                     const HostSettings& settings = HostSettings());

// A new instance of a plug-in of another interface than VST 2, made as kivhost's other
// commands make it, at the settings' rate and block size; a failure to make one fails the
// check. tryHosted answers null instead, with error set.
std::unique_ptr<HostedPlugin> hosted(const ValidateContext& context,
                                     const HostSettings& settings = HostSettings());
std::unique_ptr<HostedPlugin> tryHosted(const ValidateContext& context,
                                        const HostSettings& settings, std::string& error);

// Floats a careless host or automation lane might send, and ordinary ones.
float oddFloat(std::mt19937& random);
// Values an automation lane sends: either end, the middle, or anywhere between.
float laneValue(std::mt19937& random);

// Numbers as the reports print them.
std::string number(double value);

// Whether the bytes a plug-in was not to write still hold the '#' they were marked with.
inline bool untouched(const void* bytes, size_t size) {
    const unsigned char* at = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i)
        if (at[i] != '#') return false;
    return true;
}

// A request as the report names it: "effGetParamDisplay (7)".
std::string requestName(VstInt32 opcode);
