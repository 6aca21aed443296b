// The loaders of each plug-in interface behind loadHostedPlugin.
#pragma once

#include "host/hosted_plugin.h"

std::unique_ptr<HostedPlugin> loadVst2Plugin(const std::string& path, const HostSettings& settings,
                                             std::string& error);
// A .vst3 bundle folder, or a module file.
std::unique_ptr<HostedPlugin> loadVst3Plugin(const std::string& path, const HostSettings& settings,
                                             std::string& error);
#ifdef KIV_HOST_LV2
std::unique_ptr<HostedPlugin> loadLv2Plugin(const std::string& bundleOrUri,
                                            const HostSettings& settings, std::string& error);
#endif
std::unique_ptr<HostedPlugin> loadClapPlugin(const std::string& plugin,
                                             const HostSettings& settings, std::string& error);
