// What kivhost snapshot and kivhost gui are told: the plug-in, its program and settings,
// the sound to play through it, and (for snapshots) the picture, the moment and presses.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/hosted_plugin.h"
#include "host/options.h"

struct EditorOptions {
    std::string plugin;
    std::string picture;  // snapshot only
    long long program = -1;
    std::vector<ParameterSetting> settings;
    bool forceValues = false;  // --force-value: settings outside the parameter's range too
    std::string audio;
    float at = -1.0f;                         // seconds of the sound played; -1: all of it
    std::vector<std::pair<int, int>> clicks;  // snapshot only
};

// Parses the arguments of a command taking positional words; snapshot allows --at and
// --click. On error sets the message and answers false.
bool parseEditorOptions(const std::vector<std::string>& arguments, bool snapshot,
                        EditorOptions& options, std::string& error);

// Two channels of a sound file (a mono file feeds both), with its rate.
struct StereoSound {
    std::vector<float> left, right;
    float sampleRate = 44100.0f;
};
bool readStereoSound(const std::string& path, StereoSound& sound, std::string& error);

// Loads the plug-in at the rate, sets its program and settings, and resumes it.
std::unique_ptr<HostedPlugin> loadForEditor(const EditorOptions& options, float sampleRate,
                                            int blockSize, std::string& error);
