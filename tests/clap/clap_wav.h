// Small stereo clips for the CLAP tests' kivhost runs, and the audio of a WAV file, which
// is what two runs must share bit for bit (the PEAK chunk of a float file tells when it
// was written).
#pragma once

#include <string>

// frames of 32-bit float stereo at the rate: the tests' signal of mid and side content.
void writeClip(const std::string& path, int rate, size_t frames);
// The bytes of the file's data chunk; empty where it has none.
std::string wavData(const std::string& path);
