// Small stereo clips for the tests' kivhost runs, and the audio of a WAV file, which is
// what two runs through two interfaces must share bit for bit (the PEAK chunk of a float file tells
// when it was written).
#pragma once

#include <string>

// frames of 32-bit float stereo at the rate: the tests' signal of mid and side content,
// followed by silentFrames of silence.
void writeClip(const std::string& path, int rate, size_t frames, size_t silentFrames = 0);
// The bytes of the file's data chunk; empty where it has none.
std::string wavData(const std::string& path);

// A clip of the test signal at the rate, frames long, written the first time it is asked
// for into a folder of the test program's own.
std::string clipAt(int rate, size_t frames);
