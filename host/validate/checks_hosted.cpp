// The checks of what every host does, for plug-ins of the interfaces other than VST 2 (LV2,
// VST 3, CLAP), through kivhost's plug-in interface: loading, instances, rates and block
// sizes, guard values, in-place buffers, odd input, changes from other threads, saved and
// damaged state, suspend and resume.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "host/validate/checks.h"
#include "host/validate/hosted_audio.h"
#include "host/validate/odd_signals.h"

namespace {

std::string hertz(float rate) {
    return number(rate) + " Hz";
}

// A new instance that has been through prepare() and is not yet resumed. Callers make settings on
// it first and then resume it, or settle() it, to process.
std::unique_ptr<HostedPlugin> prepared(const ValidateContext& context,
                                       const HostSettings& settings = HostSettings()) {
    auto plugin = hosted(context, settings);
    during("the first steps before processing");
    plugin->prepare();
    return plugin;
}

// Moves the parameters to the same point of their own ranges: 0 is the low end and 1 the high end,
// translated by valueAt. The text in what goes into the report.
void setEvery(HostedPlugin& plugin, float point, const std::string& what) {
    during("setting every parameter", what);
    for (int i = 0; i < plugin.parameterCount(); ++i)
        plugin.setParameter(i, valueAt(plugin, i, point));
}

void chooseProgram(HostedPlugin& plugin, int program) {
    during("choosing a program", "program " + std::to_string(program));
    plugin.setProgram(program);
}

// Settings as a user makes them: a program, then every parameter moved.
void makeSettings(HostedPlugin& plugin, unsigned seed) {
    // The same seed gives the same program and the same values. The checks of saved and damaged
    // state depend on this to make further instances with equal settings.
    std::mt19937 random(seed);
    // The program comes before the parameters, because choosing one afterwards could overwrite the
    // values just set. A seed of 10 with 4 programs picks program 2; with a single program there
    // is nothing to choose.
    if (plugin.programCount() > 1)
        chooseProgram(plugin,
                      static_cast<int>(seed % static_cast<unsigned>(plugin.programCount())));
    during("setting every parameter", "values from a seed of " + std::to_string(seed));
    for (int i = 0; i < plugin.parameterCount(); ++i)
        plugin.setParameter(i, valueAt(plugin, i, laneValue(random)));
}

// A block of silence after settings, as a host's engine runs between a user's changes and
// the saving of a project: changes made through a controller reach the processor.
void settle(const ValidateContext& context, HostedPlugin& plugin) {
    // Takes a suspended instance and leaves it suspended again. Instances whose sound is compared
    // later must be settled equally often, or they would have processed different amounts of
    // audio.
    resumeHosted(context, plugin, "a block of silence after the settings");
    ChannelBuffers buffers = buffersFor(plugin, 512);
    buffers.fillInputs([](int, VstInt32) { return 0.0f; });
    processHosted(context, plugin, buffers, 512, "a block of silence after the settings");
    suspendHosted(context, plugin, "a block of silence after the settings");
}

// The output of instances fed the same input block by block, channel after channel.
std::vector<std::vector<float>> outputsOf(const ValidateContext& context,
                                          std::vector<HostedPlugin*> plugins, int blocks,
                                          const std::string& what) {
    // One set of buffers per instance, in the order of plugins. All are resumed before the first
    // block is processed.
    std::vector<ChannelBuffers> buffers;
    for (HostedPlugin* plugin : plugins) {
        resumeHosted(context, *plugin, what);
        buffers.push_back(buffersFor(*plugin, 512));
    }
    std::mt19937 random(context.seed);
    std::vector<std::vector<float>> outputs(plugins.size());
    for (int block = 0; block < blocks; ++block) {
        // Noise is drawn once per block into the first instance's buffers and copied from there to
        // the others. Filling each from the generator would give them different input.
        buffers[0].fillInputs(random);
        // The instances take turns within a block, so state they share in the process would show
        // up as a difference between them.
        for (size_t p = 0; p < plugins.size(); ++p) {
            if (p)
                for (int c = 0; c < buffers[p].inputCount() && c < buffers[0].inputCount(); ++c)
                    std::copy_n(buffers[0].input(c), 512, buffers[p].input(c));
            processHosted(context, *plugins[p], buffers[p], 512,
                          what + ", block " + std::to_string(block) + " of 512 frames");
            buffers[p].appendOutputs(outputs[p], 512);
        }
    }
    for (HostedPlugin* plugin : plugins) suspendHosted(context, *plugin, what);
    return outputs;
}

// Output that sounds the same: rounding of restored values may move it this little.
constexpr float kOutputTolerance = 1e-4f;
// An absolute difference: a parameter saved at 0.5 may read 0.5000005 after restoring, but not
// 0.500002.
constexpr float kParameterTolerance = 1e-6f;

// The first value where two outputs differ, or their size.
size_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    // Lengths that differ are reported as a difference at value 0, without comparing any values.
    if (a.size() != b.size()) return 0;
    // The negated comparison makes NaN on either side count as a difference, which a plain > would
    // let through. Two equal infinities differ too, as subtracting them gives NaN.
    for (size_t i = 0; i < a.size(); ++i)
        if (!(std::fabs(a[i] - b[i]) <= kOutputTolerance)) return i;
    // The size itself means that no value differs; callers compare the result with the size of the
    // first output.
    return a.size();
}

// A position past the end of one output is printed as 0, so outputs of unequal length can still be
// described.
std::string differenceAt(const std::vector<float>& a, const std::vector<float>& b, size_t at) {
    return "value " + std::to_string(at) + ": " + number(at < a.size() ? a[at] : 0.0f) + " and " +
           number(at < b.size() ? b[at] : 0.0f);
}

void expectSameParameters(const std::vector<float>& now, const std::vector<float>& before,
                          const std::string& after) {
    // Compares as many values as both lists have. A parameter that read NaN before and still does
    // is taken as unchanged, though NaN compares unequal to itself.
    for (size_t i = 0; i < before.size() && i < now.size(); ++i)
        expect(std::fabs(now[i] - before[i]) <= kParameterTolerance ||
                   (std::isnan(now[i]) && std::isnan(before[i])),
               "parameter " + std::to_string(i) + " reads " + number(now[i]) + " after " + after +
                   "; it read " + number(before[i]));
}

// Fails the check when nothing can be saved. The checks that use it first try a save on a new
// instance and skip if that is refused, so a refusal here comes from a plug-in that could save
// before.
std::vector<uint8_t> stateOf(HostedPlugin& plugin, const std::string& when) {
    std::vector<uint8_t> state;
    std::string why;
    during("saving the state", when);
    if (!plugin.saveState(state, why))
        failCheck("the state could not be saved " + when + ": " + why);
    return state;
}

}  // namespace

// Reads what a host lists after loading, without preparing or processing. The names and displays
// are thrown away: the test is that the calls come through, and the ranges are the one thing
// judged.
void checkHostedLoad(const ValidateContext& context) {
    auto plugin = hosted(context);
    during("reading the plug-in's pins, parameters and programs");
    (void)plugin->effectName();
    for (int i = 0; i < plugin->parameterCount(); ++i) {
        const ParameterRange range = plugin->parameterRange(i);
        // A range with equal ends passes. NaN, infinite or reversed ends do not, and they would
        // spoil the values that other checks work out from the range.
        expect(std::isfinite(range.low) && std::isfinite(range.high) && range.low <= range.high,
               "parameter " + std::to_string(i) + " has the range " + number(range.low) + " to " +
                   number(range.high));
        (void)plugin->parameterName(i);
        (void)plugin->parameterDisplay(i);
    }
    for (int p = 0; p < plugin->programCount(); ++p) (void)plugin->programName(p);
    // The instance is freed when the function returns, so the step is named here, ahead of the
    // closing brace, for a failure that happens during the destructor.
    during("freeing the instance");
}

// Makes 100 instances with lifetimes that overlap, so anything that one instance frees while
// others still use it has a chance to show.
void checkHostedInstances(const ValidateContext& context) {
    std::vector<std::unique_ptr<HostedPlugin>> alive;
    const int count = 100;
    for (int made = 0; made < count; ++made) {
        during(callsOf(context.pluginInterface).make, "instance " + std::to_string(made) + ", " +
                                                          std::to_string(alive.size()) +
                                                          " others alive");
        alive.push_back(hosted(context));
        // At 7 alive the 5 oldest are freed and 2 stay. This happens first after the 7th instance
        // and then after every 5th one more, the last time after the 97th, so 5 are left to be
        // freed at the end.
        if (alive.size() == 7) {
            during("freeing instances", "5 of 7 instances alive");
            alive.erase(alive.begin(), alive.begin() + 5);
        }
    }
    during("freeing the last instances");
}

void checkHostedRatesAndBlocks(const ValidateContext& context) {
    std::mt19937 random(context.seed);
    const float rates[] = {8000,  11025, 16000,  22050,  32000,  44100, 48000,
                           88200, 96000, 176400, 192000, 352800, 384000};
    const int blocks[] = {1, 2, 3, 64, 511, 4096, 65536};
    // Starts empty and is handed to reconfigure by reference, which has to leave an instance in it
    // for the rate and block size before it is used below.
    std::unique_ptr<HostedPlugin> plugin;
    int setting = 0;
    for (float rate : rates) {
        for (int block : blocks) {
            reconfigure(context, plugin, rate, block);
            // Each combination in another program, or with every parameter at one end of
            // its range, so that extreme settings meet every rate and block size.
            std::string settings;
            // The three kinds of settings take turns over the 91 combinations. As 7 block sizes
            // are not a multiple of 3, the kinds shift by one with each rate, so a given block
            // size meets all three within three rates.
            switch (setting++ % 3) {
                case 0: {
                    const int program =
                        plugin->programCount() ? (setting / 3) % plugin->programCount() : 0;
                    // The counter was already advanced in the switch, so case 0 sees 1, 4, 7 and
                    // so on. Divided by 3 that gives 0, 1, 2, which walks through the programs one
                    // by one and wraps at their count.
                    if (plugin->programCount()) chooseProgram(*plugin, program);
                    settings = "program " + std::to_string(program);
                    break;
                }
                case 1:
                    settings = "every parameter at its lowest";
                    setEvery(*plugin, 0.0f, settings);
                    break;
                default:
                    settings = "every parameter at its highest";
                    setEvery(*plugin, 1.0f, settings);
                    break;
            }
            const std::string values =
                hertz(rate) + ", blocks of " + std::to_string(block) + ", " + settings;
            resumeHosted(context, *plugin, values);
            ChannelBuffers buffers = buffersFor(*plugin, block);
            // Blocks of 1, 2 and 3 frames get 40 rounds, since a few would be hardly any audio.
            // Larger ones get 3, and a quick run does 1 of each size.
            const int rounds = context.quick ? 1 : (block < 64 ? 40 : 3);
            for (int round = 0; round < rounds; ++round) {
                buffers.fillInputs(random);
                processHosted(context, *plugin, buffers, block, values);
            }
            // Hosts hand empty blocks too.
            processHosted(context, *plugin, buffers, 0, values + ", then a block of 0 frames");
            // Suspended before the next turn of the loop, so that reconfigure and the new settings
            // meet an instance that is not processing.
            suspendHosted(context, *plugin, values);
        }
    }
}

void checkHostedOddRates(const ValidateContext& context) {
    const std::vector<float>& rates = oddRates();
    const InterfaceCalls& calls = callsOf(context.pluginInterface);
    std::mt19937 random(context.seed);
    // Refusing such a rate is right; what is judged is that the plug-in survives it, and
    // keeps to its buffers where it takes it.
    auto tryAt = [&](float rate, int block, int frames) {
        const std::string values = hertz(rate) + ", blocks of up to " + std::to_string(block);
        std::unique_ptr<HostedPlugin> plugin;
        std::string error;
        during(calls.make, values);
        // Unlike hosted(), this reports a refusal as null with a text in error. The text is not
        // used, as a refusal ends the trial without a failure.
        plugin = tryHosted(context, settingsAt(rate, block), error);
        if (!plugin) return;
        plugin->prepare();
        resumeHosted(context, *plugin, values, true);
        // At least one frame is allocated, so the trials that hand 0 frames still have buffers to
        // pass.
        ChannelBuffers buffers = buffersFor(*plugin, std::max(frames, 1));
        buffers.fillInputs(random);
        HostedBlock how;
        // At a rate like these the output may be anything, so values that are not finite are not
        // held against the plug-in.
        how.finite = false;
        processHosted(context, *plugin, buffers, frames, values, how);
        suspendHosted(context, *plugin, values);
        during("freeing the instance", values);
    };
    for (float rate : rates) tryAt(rate, 64, 64);
    // Maximum block sizes of 0 and -1 allow no frames at all, so the one block handed over is
    // empty.
    for (int block : {0, -1}) tryAt(44100.0f, block, 0);
    // A restart to each odd rate, where the interface restarts instances.
    if (calls.restart) {
        auto plugin = prepared(context);
        ChannelBuffers buffers = buffersFor(*plugin, 64);
        for (float rate : rates) {
            const std::string values = hertz(rate) + ", blocks of up to 64, after a restart";
            during(calls.restart, values);
            // A refused rate is passed over. The instance has not been resumed at that point, so
            // the next restart finds it suspended as before.
            if (!plugin->restart(rate, 64)) continue;
            resumeHosted(context, *plugin, values, true);
            HostedBlock how;
            how.finite = false;
            processHosted(context, *plugin, buffers, 64, values, how);
            suspendHosted(context, *plugin, values);
        }
    }
}

// Runs blocks of many lengths in buffers exactly as large as the announced maximum, so that
// writing past a block's end meets the guard values.
void checkHostedGuards(const ValidateContext& context) {
    std::mt19937 random(context.seed);
    std::vector<int> announced = {64, 512, 1024, 4096};
    if (context.quick) announced = {512, 4096};
    std::unique_ptr<HostedPlugin> plugin;
    for (int block : announced) {
        reconfigure(context, plugin, 44100.0f, block);
        const std::string values = "44100 Hz, blocks of up to " + std::to_string(block);
        resumeHosted(context, *plugin, values);
        ChannelBuffers buffers = buffersFor(*plugin, block);
        // The largest block, then what hosts hand besides: shorter blocks, a period split
        // in two, a single frame, none.
        const int calls[] = {
            block, block - 1, block / 2, 1, 0, block * 3 / 4, block - block * 3 / 4, block};
        // For an announced 512 the lengths are 512, 511, 256, 1, 0, 384, 128 and 512. The pair 384
        // and 128 makes up one period of 512, and the full block at the end follows all the short
        // ones.
        for (int frames : calls) {
            buffers.fillInputs(random);
            processHosted(context, *plugin, buffers, frames, values);
        }
        suspendHosted(context, *plugin, values);
    }
}

namespace {

// A new instance and a generator restarted from the same seed for each call, so two results differ
// through the layout of the buffers or through the plug-in itself.
std::vector<float> hostedOutputOf(const ValidateContext& context, bool inPlace) {
    auto plugin = prepared(context, settingsAt(44100.0f, 512));
    const std::string layout = inPlace ? "in place" : "separate buffers";
    resumeHosted(context, *plugin, layout);
    std::mt19937 random(context.seed);
    std::vector<float> result;
    ChannelBuffers buffers = buffersFor(*plugin, 512);
    // Set before the first fill, so the input is written where the chosen layout has the plug-in
    // read it.
    buffers.processInPlace(inPlace);
    for (int block = 0; block < 40; ++block) {
        // New input for each block is needed in place, where the previous output has overwritten
        // the input.
        buffers.fillInputs(random);
        // Lengths go 512, 412, 312 and round again, and just that many frames are kept, so the
        // result has the same length for both layouts.
        const int frames = 512 - (block % 3) * 100;
        processHosted(context, *plugin, buffers, frames,
                      layout + ", block " + std::to_string(block) + " of 44100 Hz");
        buffers.appendOutputs(result, frames);
    }
    suspendHosted(context, *plugin, layout);
    return result;
}

}  // namespace

// Three runs on new instances: two with separate buffers to learn whether the plug-in repeats
// itself, then one in place to compare with them.
void checkHostedInPlace(const ValidateContext& context) {
    {
        // This instance lives in a block of its own and just answers the questions, so it is gone
        // before the runs begin.
        auto plugin = hosted(context);
        std::string why;
        if (!plugin->inPlaceAllowed(why)) skipCheck(why);
        if (plugin->inputCount() != plugin->outputCount() || plugin->inputCount() == 0)
            skipCheck(
                "hosts process in place only where there are as many inputs as outputs; "
                "the plug-in has " +
                shapeOfHosted(*plugin));
    }
    const char* name = callsOf(context.pluginInterface).process;
    const std::vector<float> separate = hostedOutputOf(context, false);
    // The comparison is exact, without kOutputTolerance. A plug-in that gives different output
    // each time, with free-running noise for example, cannot be judged this way and is skipped.
    if (separate != hostedOutputOf(context, false))
        skipCheck(std::string("two new instances given the same input gave different output "
                              "through ") +
                  name + ", so in-place output cannot be compared");
    const std::vector<float> shared = hostedOutputOf(context, true);
    // std::mismatch walks shared alongside separate without checking its end, so it needs shared
    // to be at least as long. Both come from the same 40 block lengths.
    const auto differs = std::mismatch(separate.begin(), separate.end(), shared.begin());
    if (differs.first != separate.end()) {
        // The step is named again because the last one named belongs to the runs, while the fault
        // lies in the comparison of the two.
        during(name, "in place against separate buffers, 40 blocks of 312 to 512 frames");
        failCheck(std::string(name) + " in place differs from separate buffers: value " +
                  std::to_string(differs.first - separate.begin()) + " of the output is " +
                  number(*differs.second) + " in place, " + number(*differs.first) + " separate");
    }
}

void checkHostedOddInput(const ValidateContext& context) {
    auto plugin = prepared(context, settingsAt(44100.0f, 256));
    resumeHosted(context, *plugin, "44100 Hz, blocks of 256");
    ChannelBuffers buffers = buffersFor(*plugin, 256);
    // Runs one signal through the instance shared by all signals. The input is filled once and the
    // same 256 frames are then processed 5 or 20 times.
    auto run = [&](const OddSignal& signal, bool finite) {
        buffers.fillInputs([&](int channel, VstInt32 frame) {
            return signal.at(channel, static_cast<int>(frame));
        });
        const int blocks = context.quick ? 5 : 20;
        HostedBlock how;
        how.finite = finite;
        for (int block = 0; block < blocks; ++block)
            processHosted(context, *plugin, buffers, 256,
                          std::string("44100 Hz, blocks of 256, ") + signal.name + " in", how);
    };
    // Ordinary signals must give finite output. They come before the broken ones, so that NaN kept
    // in a filter or delay cannot spoil their result.
    for (const OddSignal& signal : ordinarySignals()) run(signal, true);
    if (context.strict)
        for (const OddSignal& signal : brokenSignals()) run(signal, false);
    suspendHosted(context, *plugin, "after odd input");
    if (context.strict) {
        // Broken input may make broken output, but it must not leak into the parameters, which a
        // host would then save with the project.
        const std::vector<float> values = parametersOf(*plugin);
        for (size_t i = 0; i < values.size(); ++i)
            expect(std::isfinite(values[i]), "parameter " + std::to_string(i) + " is " +
                                                 number(values[i]) +
                                                 " after NaN and infinite input");
    }
}

// Changes the plug-in from three threads: the audio thread automates between its blocks, a second
// thread automates at random, and this one changes programs.
void checkHostedConcurrentChanges(const ValidateContext& context) {
    auto plugin = prepared(context, settingsAt(44100.0f, 128));
    resumeHosted(context, *plugin, "44100 Hz, blocks of 128");
    std::atomic<bool> running{true};
    const int rounds = context.quick ? 2000 : 20000;
    const int parameters = plugin->parameterCount();
    const int programs = plugin->programCount();
    // The ranges are read before the threads start.
    std::vector<ParameterRange> ranges;
    for (int i = 0; i < parameters; ++i) ranges.push_back(plugin->parameterRange(i));
    // Takes the generator as an argument because two threads call this, each with its own. The
    // ranges are shared but no longer change, so reading them needs no lock.
    auto laneOf = [&](std::mt19937& random, int index) {
        if (context.strict) return oddFloat(random);
        const float point = laneValue(random);
        return ranges[index].low + point * (ranges[index].high - ranges[index].low);
    };
    during(std::string(callsOf(context.pluginInterface).process) +
               " on an audio thread, automation there and on an automation thread, program "
               "changes on this one",
           std::string("44100 Hz, blocks of 128, ") +
               (context.strict ? "odd parameter values" : "parameter values within their ranges"));
    std::thread audio([&] {
        std::mt19937 random(context.seed + 1);
        ChannelBuffers buffers = buffersFor(*plugin, 128);
        buffers.fillInputs(random);
        HostedBlock how;
        how.named = false;
        how.finite = !context.strict;
        for (int block = 0; running; ++block) {
            processHosted(context, *plugin, buffers, 128, "", how);
            // The audio thread goes through the parameters in order, one after each block. Without
            // parameters it just processes.
            if (parameters)
                plugin->automate(block % parameters, laneOf(random, block % parameters));
        }
    });
    // Looks at the clock at every 100th step, starting with 0, and lets the steps between pass, so
    // that reading the time does not slow the stream of changes.
    auto inBudget = [&](int i) { return i % 100 || secondsInCheck() < context.roundsBudget; };
    std::thread automation([&] {
        std::mt19937 random(context.seed + 2);
        for (int i = 0; i < rounds && parameters && inBudget(i); ++i) {
            const int index = static_cast<int>(random() % static_cast<unsigned>(parameters));
            plugin->automate(index, laneOf(random, index));
            // Ten changes in a row and then a pause of 100 microseconds, so they arrive in bursts.
            // The strict level does not pause.
            if (!context.strict && i % 10 == 9)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    std::mt19937 random(context.seed + 3);
    // A tenth as many program changes as automation steps: 2000, or 200 in a quick run. With no
    // programs the loop ends before the remainder is taken.
    for (int i = 0; i < rounds / 10 && programs && inBudget(i); ++i) {
        plugin->setProgramWhileProcessing(
            static_cast<int>(random() % static_cast<unsigned>(programs)));
        if (!context.strict) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Automation is joined while audio still runs, so its last changes meet live processing too.
    // Then the audio thread is told to stop, and the plug-in is suspended once that thread has
    // ended.
    automation.join();
    running = false;
    audio.join();
    suspendHosted(context, *plugin, "after the changes");
}

void checkHostedSavedState(const ValidateContext& context) {
    auto original = prepared(context, settingsAt(48000.0f, 512));
    std::vector<uint8_t> saved;
    std::string why;
    during("saving the state", "of a new instance");
    // The first save just finds out whether the plug-in can save at all, and a refusal skips the
    // check. Its bytes are replaced below by the state after settings were made.
    if (!original->saveState(saved, why)) skipCheck(why);
    makeSettings(*original, context.seed);
    // The silent block comes before both the save and the reading of the values, so the two
    // describe the same settled state.
    settle(context, *original);
    saved = stateOf(*original, "after settings were made");
    const std::vector<float> values = parametersOf(*original);

    auto restored = prepared(context, settingsAt(48000.0f, 512));
    during("restoring the state",
           "into a new instance, " + std::to_string(saved.size()) + " bytes");
    expect(restored->restoreState(saved),
           "a new instance refused the state another instance had saved");
    expectSameParameters(parametersOf(*restored), values, "the state was restored");
    // Saved again before the restored instance processes anything, so a difference comes from
    // restoring and not from running.
    const std::vector<uint8_t> again = stateOf(*restored, "after it was restored");
    // The bytes must match exactly. For the report, at stops at the first differing byte, or at
    // the end of the shorter state when one is the beginning of the other.
    if (again != saved) {
        size_t at = 0;
        while (at < again.size() && at < saved.size() && again[at] == saved[at]) ++at;
        failCheck("the restored instance saves another state than the one it was given (" +
                  std::to_string(again.size()) + " bytes against " + std::to_string(saved.size()) +
                  ", first difference at byte " + std::to_string(at) + ")");
    }
    // The same settings made again in a third instance: where its sound differs from the
    // original's, the plug-in does not sound the same twice and only the values count.
    settle(context, *restored);
    auto control = prepared(context, settingsAt(48000.0f, 512));
    makeSettings(*control, context.seed);
    settle(context, *control);
    // The results come in the order of the list: 0 is the original, 1 the restored and 2 the third
    // instance.
    const auto outputs = outputsOf(context, {original.get(), restored.get(), control.get()}, 20,
                                   "48000 Hz, the same input to the original, the restored "
                                   "and a third instance given the same settings");
    // The restored instance fails if it differs from the original while the third instance matches
    // it. If the third differs as well, the plug-in does not repeat itself and the difference
    // proves nothing.
    const size_t differs = firstDifference(outputs[0], outputs[1]);
    if (differs != outputs[0].size() &&
        firstDifference(outputs[0], outputs[2]) == outputs[0].size()) {
        during(std::string(callsOf(context.pluginInterface).process) +
                   " of the original and the restored instance",
               "48000 Hz, 20 blocks of 512 frames, the same input");
        failCheck("an instance restored from the saved state sounds different (" +
                  differenceAt(outputs[1], outputs[0], differs) + ", restored and saved)");
    }
}

// Offers damaged forms of a valid state to one instance. Refusing one must leave the parameters
// and the saved state as they were; taking one must leave an instance that still processes.
void checkHostedDamagedState(const ValidateContext& context) {
    auto source = prepared(context, settingsAt(48000.0f, 512));
    std::vector<uint8_t> saved;
    std::string why;
    during("saving the state", "of a new instance");
    if (!source->saveState(saved, why)) skipCheck(why);
    makeSettings(*source, context.seed);
    settle(context, *source);
    saved = stateOf(*source, "after settings were made");
    source.reset();

    // The instance given the damaged states has settings of its own, so that any part of a
    // damaged state it takes shows.
    auto target = prepared(context, settingsAt(48000.0f, 512));
    makeSettings(*target, context.seed + 1);
    settle(context, *target);
    // The state and the values that a refusal is measured against. They are taken anew whenever a
    // damaged state is accepted, as the instance then has other settings.
    std::vector<uint8_t> before = stateOf(*target, "before any damaged state");
    std::vector<float> values = parametersOf(*target);
    bool tookAny = false;
    std::mt19937 random(context.seed);
    ChannelBuffers buffers = buffersFor(*target, 512);
    const auto damaged = target->damagedStates(saved, context.seed);
    for (const HostedPlugin::DamagedState& form : damaged) {
        during("restoring a damaged state", form.what);
        const bool took = target->restoreState(form.state);
        if (took) {
            // A plug-in that reads its state field by field may find one that is whole;
            // the strict level wants every such state refused.
            expect(!context.strict, "the plug-in took a damaged state: " + form.what);
            tookAny = true;
            // A state that was taken must leave a working plug-in, so four blocks of noise follow
            // before it is suspended and its new state becomes the reference.
            resumeHosted(context, *target, "after it took " + form.what);
            for (int block = 0; block < 4; ++block) {
                buffers.fillInputs(random);
                processHosted(context, *target, buffers, 512,
                              "48000 Hz, blocks of 512, after it took " + form.what);
            }
            suspendHosted(context, *target, "after it took " + form.what);
            before = stateOf(*target, "after it took " + form.what);
            values = parametersOf(*target);
            continue;
        }
        // A refusal has to be complete: if the plug-in applied part of the state before it noticed
        // the damage, either a parameter or the saved bytes will differ from before.
        expectSameParameters(parametersOf(*target), values, "the plug-in refused " + form.what);
        const std::vector<uint8_t> now = stateOf(*target, "after it refused " + form.what);
        expect(now == before, "the plug-in refused " + form.what +
                                  ", but the state it saves has changed (" +
                                  std::to_string(now.size()) + " bytes, " +
                                  std::to_string(before.size()) + " before)");
    }
    // Once a damaged state was taken, the target's settings are no longer those of the seed, so
    // there is nothing to compare its sound with.
    if (tookAny) return;
    // Nothing was taken: it sounds as an instance of the same settings that never saw one.
    auto control = prepared(context, settingsAt(48000.0f, 512));
    // The same seed as for the target gives the same settings. The target has processed just its
    // silent block, since refusals run no audio, so one settle() puts the others level with it.
    makeSettings(*control, context.seed + 1);
    settle(context, *control);
    // A second untouched instance shows whether the plug-in sounds the same twice.
    auto second = prepared(context, settingsAt(48000.0f, 512));
    makeSettings(*second, context.seed + 1);
    settle(context, *second);
    const auto outputs = outputsOf(context, {target.get(), control.get(), second.get()}, 10,
                                   "48000 Hz, after every damaged state was refused");
    // The target is at fault if it differs from the first untouched instance while the two
    // untouched ones agree. Otherwise the difference is the plug-in's own variation.
    const size_t differs = firstDifference(outputs[0], outputs[1]);
    if (differs != outputs[0].size() &&
        firstDifference(outputs[1], outputs[2]) == outputs[1].size()) {
        during(callsOf(context.pluginInterface).process,
               "48000 Hz, 10 blocks of 512 frames, against an instance that saw no damaged state");
        failCheck(
            "after refusing every damaged state the plug-in sounds different from an instance "
            "of the same settings that saw none (" +
            differenceAt(outputs[0], outputs[1], differs) + ")");
    }
}

// Resumes and suspends one instance 200 times, or 50 in a quick run, with changes in between, so
// that whatever a cycle leaves behind can build up.
void checkHostedActivation(const ValidateContext& context) {
    auto plugin = prepared(context, settingsAt(44100.0f, 512));
    std::mt19937 random(context.seed);
    ChannelBuffers buffers = buffersFor(*plugin, 512);
    const float rates[] = {44100.0f, 48000.0f, 96000.0f, 22050.0f};
    const int cycles = context.quick ? 50 : 200;
    const InterfaceCalls& calls = callsOf(context.pluginInterface);
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const std::string values =
            "cycle " + std::to_string(cycle) + " of " + std::to_string(cycles);
        // Now and then settings or a program between the cycles, or a restart at another
        // rate, as hosts do when a project's rate changes.
        if (cycle % 5 == 1 && plugin->parameterCount()) {
            // Runs in cycles 1, 6, 11 and so on. The plug-in is suspended here, so the change is
            // made with setParameter and not with automate.
            const int index =
                static_cast<int>(random() % static_cast<unsigned>(plugin->parameterCount()));
            during("setting a parameter while suspended", values);
            plugin->setParameter(index, valueAt(*plugin, index, laneValue(random)));
        }
        // Cycles 3, 10, 17 and so on. With 4 programs cycle 10 chooses program 2.
        if (cycle % 7 == 3 && plugin->programCount())
            chooseProgram(*plugin, cycle % plugin->programCount());
        if (cycle % 10 == 9 && calls.restart) {
            // Cycles 9, 19, 29 and 39 restart at 44100, 48000, 96000 and 22050 Hz, and cycle 49
            // begins the list again.
            const float rate = rates[(cycle / 10) % 4];
            during(calls.restart, values + ", " + hertz(rate));
            // These are ordinary rates, so a refusal fails the check here, while the check of odd
            // rates passes over one.
            expect(plugin->restart(rate, 512),
                   "the plug-in refused a restart at " + hertz(rate) + " (" + values + ")");
        }
        resumeHosted(context, *plugin, values);
        // From 0 to 3 blocks. With 0 the plug-in is suspended straight after it was resumed,
        // without having processed anything.
        const int blocks = static_cast<int>(random() % 4);
        for (int block = 0; block < blocks; ++block) {
            buffers.fillInputs(random);
            // Adding 1 to the remainder gives 1 to 512 frames, so no block is empty or longer than
            // the 512 the instance was set up for.
            processHosted(context, *plugin, buffers, 1 + static_cast<int>(random() % 512), values);
        }
        suspendHosted(context, *plugin, values);
    }
}
