/*
 * Loads built plug-ins from the deliverables folder and runs signals through them. Load failures
 * are added to the running test and a null pointer returned, so callers still have to check the
 * result. renderThrough loads a plug-in of its own for each call, while echoFrame works on the
 * caller's host and leaves its settings changed.
 */
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <random>

std::string pluginPath(const std::string& library) {
    return std::string(KIV_DIST_DIR) + "/" + library + ".so";
}

std::string kivhostPath() {
    return std::string(KIV_DIST_DIR) + "/kivhost";
}

std::unique_ptr<PluginHost> loadPlugin(const std::string& library, const HostSettings& settings) {
    std::string error;
    auto host = PluginHost::load(pluginPath(library), settings, error);
    if (!host) ADD_FAILURE() << error;
    return host;
}

std::unique_ptr<HostedPlugin> loadHosted(const std::string& plugin, const HostSettings& settings) {
    std::string error;
    // A word with neither '/' nor ':' is a library's name, so "Kiv_Balvetta" goes through
    // pluginPath; a path or URI passes as it is.
    const bool library = plugin.find_first_of("/:") == std::string::npos;
    auto hosted = loadHostedPlugin(library ? pluginPath(plugin) : plugin, settings, error);
    if (!hosted) {
        ADD_FAILURE() << error;
        return hosted;
    }
    hosted->prepare();
    hosted->resume();
    return hosted;
}

StereoBuffer renderThrough(const std::string& library,
                           std::initializer_list<std::pair<int, float>> settings,
                           StereoBuffer& in) {
    StereoBuffer out(in.left.size());
    auto host = loadPlugin(library);
    // The failure is already reported; the caller gets silence of the input's length.
    if (!host) return out;
    for (const auto& setting : settings) host->setParameter(setting.first, setting.second);
    // The block size is the whole input, so the single call below covers it.
    host->start(44100.0f, static_cast<VstInt32>(in.left.size()));
    host->processReplacing(in.channels(), out.channels(), static_cast<VstInt32>(in.left.size()));
    return out;
}

size_t echoFrame(PluginHost& host, const std::vector<std::pair<int, float>>& settings,
                 size_t frames) {
    for (const auto& setting : settings) host.setParameter(setting.first, setting.second);
    StereoBuffer in(frames), out(frames);
    in.left[0] = 1.0f;
    host.processReplacing(in.channels(), out.channels(), static_cast<VstInt32>(frames));
    // The impulse sits at frame 0, so the search starts at 1: the direct signal there is not taken
    // for an echo, and 0 is free to mean none. Any sample that is not exactly zero counts.
    for (size_t i = 1; i < frames; ++i)
        if (out.left[i] != 0.0f) return i;
    return 0;
}

std::string testNameOf(const char* description) {
    std::string name;
    // The cast matters because isalnum is undefined for negative values, which bytes beyond ASCII
    // can be as plain char. Different descriptions can give one name: "a b" and "a-b" both become
    // "a_b".
    for (const char* c = description; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

StereoBuffer testSignal(size_t frames, unsigned seed) {
    StereoBuffer buffer(frames);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i);
        // Mid stays within 0.5 and side within 0.3, so neither channel goes beyond 0.8 and full
        // scale is not reached.
        const float mid = static_cast<float>(0.5 * std::sin(t * 0.031) * std::sin(t * 0.0007));
        const float side = 0.3f * noise(random) * static_cast<float>(std::cos(t * 0.0013));
        buffer.left[i] = mid + side;
        buffer.right[i] = mid - side;
    }
    return buffer;
}
