/*
 * Drives a hosted plug-in through making, resuming, processing and suspending, and names each step
 * for the report in the words of its own interface. callsOf supplies those words, and during() is
 * given them before the plug-in is called. reconfigure leaves an instance suspended at its new
 * settings; resumeHosted, processHosted and suspendHosted then follow in that order, with buffers
 * from buffersFor. Failures go to failCheck or expect.
 */
#include "host/validate/hosted_audio.h"

const InterfaceCalls& callsOf(PluginInterface kind) {
    // The strings stand in the order of the fields of InterfaceCalls: make, process, resume,
    // suspend, restart. The null at the end is what sends reconfigure straight to a new instance
    // for LV2.
    static const InterfaceCalls lv2 = {"instantiate()", "run()", "activate()", "deactivate()",
                                       nullptr};
    static const InterfaceCalls vst3 = {"createInstance, initialize and setupProcessing",
                                        "process()", "setActive(true), setProcessing(true)",
                                        "setProcessing(false), setActive(false)",
                                        "setupProcessing()"};
    static const InterfaceCalls clap = {"create_plugin and init", "process()",
                                        "activate(), start_processing()",
                                        "stop_processing(), deactivate()", "activate()"};
    static const InterfaceCalls vst2 = {"the entry point", "processReplacing", "effMainsChanged",
                                        "effMainsChanged", "effSetSampleRate"};
    switch (kind) {
        case PluginInterface::lv2:
            return lv2;
        case PluginInterface::vst3:
            return vst3;
        case PluginInterface::clap:
            return clap;
        default:
            return vst2;
    }
}

void processHosted(const ValidateContext& context, HostedPlugin& plugin, ChannelBuffers& buffers,
                   int frames, const std::string& values, const HostedBlock& how) {
    const char* name = callsOf(context.pluginInterface).process;
    // Arming must come before the call, since damage() below judges what this block did to the
    // guard values.
    buffers.arm(frames);
    // An unnamed block skips during(), which is for the leading thread only; its failures say "on
    // the audio thread" instead.
    if (how.named) during(std::string(name) + " of " + std::to_string(frames) + " frames", values);
    plugin.process(buffers.inputs(), buffers.outputs(), frames);
    const std::string caller = std::string(name) + (how.named ? "" : " on the audio thread");
    const std::string damage = buffers.damage(frames);
    if (!damage.empty()) failCheck(caller + " wrote outside its buffers: " + damage);
    if (how.finite) {
        const std::string bad = buffers.nonFinite(frames);
        if (!bad.empty()) failCheck(caller + " gave non-finite output: " + bad);
    }
}

ChannelBuffers buffersFor(HostedPlugin& plugin, int frames) {
    // The channel counts are read now, so buffers made for one instance or block size don't follow
    // a later reconfigure.
    return ChannelBuffers(plugin.inputCount(), plugin.outputCount(), frames);
}

HostSettings settingsAt(float rate, int block) {
    HostSettings settings;
    settings.sampleRate = rate;
    settings.blockSize = block;
    return settings;
}

void reconfigure(const ValidateContext& context, std::unique_ptr<HostedPlugin>& plugin, float rate,
                 int block) {
    const InterfaceCalls& calls = callsOf(context.pluginInterface);
    const std::string values = number(rate) + " Hz, blocks of up to " + std::to_string(block);
    // A null plugin, an interface without a restart call and a refused restart all end in making a
    // new instance.
    if (plugin && calls.restart) {
        during(calls.restart, values);
        if (plugin->restart(rate, block)) return;
    }
    // The old instance goes first; the assignment below alone would keep it alive until the new
    // one was made.
    plugin.reset();
    during(calls.make, values);
    plugin = hosted(context, settingsAt(rate, block));
    plugin->prepare();
}

void resumeHosted(const ValidateContext& context, HostedPlugin& plugin, const std::string& values,
                  bool refusable) {
    const char* call = callsOf(context.pluginInterface).resume;
    during(call, values);
    plugin.resume();
    // With refusable set the outcome isn't looked at, so the plug-in may still be suspended on
    // return.
    if (!refusable) expect(plugin.resumed(), std::string("the plug-in refused ") + call);
}

void suspendHosted(const ValidateContext& context, HostedPlugin& plugin,
                   const std::string& values) {
    during(callsOf(context.pluginInterface).suspend, values);
    plugin.suspend();
}

float valueAt(HostedPlugin& plugin, int index, float point) {
    const ParameterRange range = plugin.parameterRange(index);
    // The ends are returned as they are, free of rounding, and points outside 0 to 1 are clamped
    // to them. Between them, a range of -60 to 12 at point 0.25 gives -60 + 0.25 * 72 = -42.
    if (point <= 0.0f) return range.low;
    if (point >= 1.0f) return range.high;
    return range.low + point * (range.high - range.low);
}

std::vector<float> parametersOf(HostedPlugin& plugin) {
    std::vector<float> values;
    during("reading every parameter's value");
    for (int i = 0; i < plugin.parameterCount(); ++i) values.push_back(plugin.parameter(i));
    return values;
}

std::string shapeOfHosted(HostedPlugin& plugin) {
    // Only a count of 1 takes the singular, so none reads "0 inputs".
    auto plural = [](int count, const char* one, const char* many) {
        return std::to_string(count) + " " + (count == 1 ? one : many);
    };
    return plural(plugin.inputCount(), "input", "inputs") + " and " +
           plural(plugin.outputCount(), "output", "outputs");
}
