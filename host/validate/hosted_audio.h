// Processing a plug-in of another interface than VST 2 (LV2, VST 3, CLAP) through
// kivhost's plug-in interface, in the guarded buffers of the VST 2 checks, and the names of
// the interface's calls as the reports give them.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/hosted_plugin.h"
#include "host/validate/audio_buffers.h"
#include "host/validate/check_context.h"

// The calls of an interface behind the plug-in interface's steps, as reports name them.
struct InterfaceCalls {
    const char* make;     // making an instance at a rate
    const char* process;  // one block
    const char* resume;   // before processing
    const char* suspend;  // after processing
    const char* restart;  // a new rate for a suspended instance, or null: a new instance
};
const InterfaceCalls& callsOf(PluginInterface kind);

// How processHosted judges its block.
struct HostedBlock {
    // Non-finite output fails the check.
    bool finite = true;
    // The call is named for the report (by the thread that leads the check only).
    bool named = true;
};

// Runs one block in buffers armed with guard values, and fails the check when the plug-in
// wrote outside its frames or (where asked) gave non-finite output.
void processHosted(const ValidateContext& context, HostedPlugin& plugin, ChannelBuffers& buffers,
                   int frames, const std::string& values, const HostedBlock& how = HostedBlock());

// Buffers of the plug-in's shape for blocks of up to frames.
ChannelBuffers buffersFor(HostedPlugin& plugin, int frames);

// The settings an instance is made with.
HostSettings settingsAt(float rate, int block);

// The instance, suspended, at a new rate and largest block: restarted where the interface
// lets a host, otherwise made anew.
void reconfigure(const ValidateContext& context, std::unique_ptr<HostedPlugin>& plugin, float rate,
                 int block);

// Resumes the plug-in; a refusal fails the check unless it may refuse (at odd settings).
void resumeHosted(const ValidateContext& context, HostedPlugin& plugin, const std::string& values,
                  bool refusable = false);
void suspendHosted(const ValidateContext& context, HostedPlugin& plugin, const std::string& values);

// A parameter's value at a point of its range: 0 its low end, 1 its high end.
float valueAt(HostedPlugin& plugin, int index, float point);

// Every parameter's value, as the plug-in reads it.
std::vector<float> parametersOf(HostedPlugin& plugin);

// The shape as the report names it: "2 inputs and 2 outputs".
std::string shapeOfHosted(HostedPlugin& plugin);
