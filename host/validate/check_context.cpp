/*
 * Holds what one check's process reports through, and makes the plug-in instances and random
 * values its checks work with. reportInto has to come first: while record is null, named calls and
 * verdicts are dropped. After that during keeps overwriting the call under way, and failCheck and
 * skipCheck both end in finish, which writes the verdict beside the last named call and ends the
 * process. A failed load in instance or hosted takes the same way out, so their callers never see
 * null.
 */
#include "host/validate/check_context.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <mutex>

namespace {

CheckRecord* record = nullptr;
// The audio and automation threads of a check may fail while its main thread names a call.
std::mutex recordLock;

[[noreturn]] void finish(CheckRecord::Outcome outcome, const std::string& seen) {
    {
        std::lock_guard<std::mutex> hold(recordLock);
        if (record) {
            // The text goes in before the outcome, because judge takes any outcome but kUnfinished
            // as a verdict and copies seen along with it.
            setField(record->seen, seen);
            record->outcome = outcome;
        }
    }
    // std::_Exit need not write out buffered output, so it is flushed here. The exit status is 0
    // even for a failure: the verdict travels in the record.
    std::fflush(stdout);
    std::fflush(stderr);
    // Nothing of the plug-in's runs after the verdict: no destructors, no exit handlers.
    std::_Exit(0);
}

std::chrono::steady_clock::time_point checkBegan = std::chrono::steady_clock::now();

}  // namespace

void reportInto(CheckRecord* into) {
    record = into;
    // Restarts the clock set at static initialisation, which in a forked process still holds
    // kivhost's own start.
    checkBegan = std::chrono::steady_clock::now();
}

double secondsInCheck() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - checkBegan).count();
}

void during(const std::string& call, const std::string& values) {
    // One hold covers both fields, so a call never stands beside another thread's values. Leaving
    // values out clears those of the call before.
    std::lock_guard<std::mutex> hold(recordLock);
    if (!record) return;
    setField(record->call, call);
    setField(record->values, values);
}

void failCheck(const std::string& seen) {
    finish(CheckRecord::kFailed, seen);
}

void skipCheck(const std::string& reason) {
    finish(CheckRecord::kSkipped, reason);
}

std::unique_ptr<PluginHost> instance(const ValidateContext& context, const HostSettings& settings) {
    std::string error;
    auto host = PluginHost::load(context.plugin, settings, error);
    if (!host) failCheck(error);
    return host;
}

std::unique_ptr<HostedPlugin> tryHosted(const ValidateContext& context,
                                        const HostSettings& settings, std::string& error) {
    return loadHostedPlugin(context.plugin, settings, error);
}

std::unique_ptr<HostedPlugin> hosted(const ValidateContext& context, const HostSettings& settings) {
    std::string error;
    auto plugin = tryHosted(context, settings, error);
    if (!plugin) failCheck(error);
    return plugin;
}

float oddFloat(std::mt19937& random) {
    static const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::max(),
                                -std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::denorm_min(),
                                -1.0f,
                                2.0f,
                                1e9f,
                                -0.0f,
                                0.5f,
                                1.0f};
    // Both bounds count, so 12 odd values give 0 to 24: 0 to 11 index the table, and the other 13
    // of 25 draws give an ordinary value from 0 to 1.
    std::uniform_int_distribution<int> pick(0, 2 * static_cast<int>(std::size(odd)));
    const int choice = pick(random);
    if (choice < static_cast<int>(std::size(odd))) return odd[choice];
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

float laneValue(std::mt19937& random) {
    // Draws 3 to 5 reach the default, so about half of the values are one of the three fixed ones.
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
            return 0.0f;
        case 1:
            return 1.0f;
        case 2:
            return 0.5f;
        default:
            return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    }
}

std::string number(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "infinity" : "-infinity";
    char text[64];
    // Whole numbers below 1e15 are printed in full: 1234567890 stays as it is, where %.9g would
    // give 1.23456789e+09.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}
