#include "host/hosted_plugin.h"

#include <sys/stat.h>

#include "host/plugin_loaders.h"

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// An LV2 plug-in is named by its bundle folder or by its URI ("urn:...", "http://...").
bool namesLv2Plugin(const std::string& plugin) {
    std::string path = plugin;
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    if (endsWith(path, ".lv2")) return true;
    const auto colon = plugin.find(':');
    return colon != std::string::npos && colon > 1 && !isFolder(plugin) &&
           plugin.find_first_of("/\\") > colon;
}

// A VST 3 plug-in is named by its .vst3 bundle folder (or, on Windows, module file).
bool namesVst3Plugin(const std::string& plugin) {
    std::string path = plugin;
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return endsWith(path, ".vst3");
}

// A CLAP plug-in is named by its .clap file, or as "FILE#ID" by its id in the file.
bool namesClapPlugin(const std::string& plugin) {
    const auto hash = plugin.rfind('#');
    return endsWith(plugin, ".clap") ||
           (hash != std::string::npos && endsWith(plugin.substr(0, hash), ".clap"));
}

}  // namespace

PluginInterface interfaceNamed(const std::string& plugin) {
    if (namesLv2Plugin(plugin)) return PluginInterface::lv2;
    if (namesVst3Plugin(plugin)) return PluginInterface::vst3;
    if (namesClapPlugin(plugin)) return PluginInterface::clap;
    return PluginInterface::vst2;
}

std::vector<HostedPlugin::DamagedState> HostedPlugin::damagedStreams(
    const std::vector<uint8_t>& stream, unsigned seed) {
    std::vector<DamagedState> damaged;
    const size_t size = stream.size();
    damaged.push_back({"an empty state", {}});
    // Cut short at every length up to 64 bytes (headers, counts), then at a few more.
    std::vector<size_t> lengths;
    for (size_t length = 1; length < size && length <= 64; ++length) lengths.push_back(length);
    for (size_t length : {size / 4, size / 2, size * 3 / 4, size - 1})
        if (length > 64 && length < size) lengths.push_back(length);
    for (size_t length : lengths)
        damaged.push_back({"the saved state cut short to " + std::to_string(length) + " of its " +
                               std::to_string(size) + " bytes",
                           std::vector<uint8_t>(stream.begin(), stream.begin() + length)});
    // Noise: as long as the state, shorter, longer; and the state with its head noise.
    uint32_t noise = seed * 2654435761u + 1;
    auto next = [&noise] {
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        return static_cast<uint8_t>(noise >> 24);
    };
    for (size_t length : {size, size / 2 + 1, size * 2 + 7, size_t(4096)}) {
        std::vector<uint8_t> bytes(length);
        for (uint8_t& byte : bytes) byte = next();
        damaged.push_back(
            {std::to_string(length) + " bytes of noise in place of the state", std::move(bytes)});
    }
    if (size > 0) {
        std::vector<uint8_t> head = stream;
        for (size_t i = 0; i < size && i < 16; ++i) head[i] = static_cast<uint8_t>(~head[i]);
        damaged.push_back({"the saved state with its first " +
                               std::to_string(size < 16 ? size : 16) + " bytes inverted",
                           std::move(head)});
    }
    return damaged;
}

std::unique_ptr<HostedPlugin> loadHostedPlugin(const std::string& plugin,
                                               const HostSettings& settings, std::string& error) {
    switch (interfaceNamed(plugin)) {
        case PluginInterface::lv2:
#ifdef KIV_HOST_LV2
            return loadLv2Plugin(plugin, settings, error);
#else
            error = plugin + ": this kivhost has no LV2 support";
            return nullptr;
#endif
        case PluginInterface::vst3:
            return loadVst3Plugin(plugin, settings, error);
        case PluginInterface::clap:
            return loadClapPlugin(plugin, settings, error);
        default:
            return loadVst2Plugin(plugin, settings, error);
    }
}
