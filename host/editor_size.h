// The size of a plug-in's editor, as the editor commands' windows take it.
#pragma once

#include <string>

#include "host/plugin_host.h"

// The size effEditGetRect gives. False with error set when the plug-in has no editor or
// gives no usable size.
bool editorSize(PluginHost& host, int& width, int& height, std::string& error);
