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

std::unique_ptr<HostedPlugin> loadHostedPlugin(const std::string& plugin,
                                               const HostSettings& settings, std::string& error) {
    if (namesLv2Plugin(plugin)) {
#ifdef KIV_HOST_LV2
        return loadLv2Plugin(plugin, settings, error);
#else
        error = plugin + ": this kivhost has no LV2 support";
        return nullptr;
#endif
    }
    if (namesVst3Plugin(plugin)) return loadVst3Plugin(plugin, settings, error);
    if (namesClapPlugin(plugin)) return loadClapPlugin(plugin, settings, error);
    return loadVst2Plugin(plugin, settings, error);
}
