// Strict parsing of command-line numbers: the whole text must be the number.
#pragma once

#include <string>

bool parseInteger(const std::string& text, long long& value);
bool parseFiniteFloat(const std::string& text, float& value);

// "INDEX=VALUE" of --set.
bool parseAssignment(const std::string& text, long long& index, float& value);
