// The Turtle files of a plug-in's LV2 bundle, written from what its effect answers: the
// manifest, the plug-in with its ports and editor, and a preset for every program.
#pragma once

#include <string>

#include "frame/plugin.h"

// Writes manifest.ttl, <library>.ttl and presets.ttl into folder; false when a file could
// not be written or the effect not be made.
bool writeLv2Turtle(const Plugin& plugin, const std::string& folder);

// A value as Turtle reads it back to the same float: "0.35", "1.0", "1.0E-5".
std::string turtleNumber(float value);
// A text as a Turtle string literal, quotes included.
std::string turtleString(const std::string& text);
