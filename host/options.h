// Strict parsing of command-line numbers: the whole text must be the number.
#pragma once

#include <string>
#include <vector>

#include "vst/aeffect.h"

bool parseInteger(const std::string& text, long long& value);
bool parseFiniteFloat(const std::string& text, float& value);

// "INDEX=VALUE" of --set, with the text as given for messages.
struct ParameterSetting {
    long long index;
    float value;
    std::string text;
};
bool parseAssignment(const std::string& text, ParameterSetting& setting);

// "X,Y" of --click: two whole numbers of 0 to 32767, an editor's coordinates.
bool parseClick(const std::string& text, int& x, int& y);

// The values a plug-in's parameter takes. VST 2 parameters are normalised, 0 to 1; the
// few that are not are listed by plug-in (unique ID) and index in host/options.cpp.
struct ParameterRange {
    float low, high;
};
ParameterRange parameterRange(VstInt32 uniqueId, VstInt32 index);

// Checks settings against the plug-in: indices it has, and values within the parameter's
// range unless forced (--force-value). On error sets the message and answers false.
class HostedPlugin;
bool checkSettings(HostedPlugin& plugin, const std::vector<ParameterSetting>& settings, bool forced,
                   std::string& error);
