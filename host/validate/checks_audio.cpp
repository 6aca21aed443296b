// The checks of processing: rates and block sizes, guard values, in-place buffers, odd
// input, changes from other threads and restored state.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <thread>
#include <vector>

#include "host/validate/audio_buffers.h"
#include "host/validate/checks.h"
#include "host/validate/odd_signals.h"

namespace {

std::string hertz(float rate) {
    return number(rate) + " Hz";
}

// An instance that can process, or the check does not apply.
std::unique_ptr<PluginHost> processingInstance(const ValidateContext& context) {
    auto host = instance(context);
    // A replacing or accumulating call is a precondition for what follows, so callers use the
    // instance without testing again. An effect without one ends as skipped, which is neither a
    // pass nor a failure.
    if (!canProcess(*host)) skipCheck("the effect has no process call for its flags");
    return host;
}

// The effect's other process call, that the strict level makes as well, where it has one.
bool hasOtherCall(PluginHost& host) {
    AEffect* effect = host.effect();
    // Without effFlagsCanReplacing the preferred call is already process, so there is no second
    // one to make. With the flag set, process counts as the other call if its pointer is not null.
    return (effect->flags & effFlagsCanReplacing) && effect->process;
}

// One block through the preferred call and, at the strict level, one through the other.
void processBoth(PluginHost& host, ChannelBuffers& buffers, VstInt32 frames,
                 const std::string& values, const ValidateContext& context, bool finite = true) {
    BlockCall how;
    how.finite = finite;
    processBlock(host, buffers, frames, values, how);
    // The second call reuses the same description and finite setting; only the kind of call
    // changes. Both calls work on the same buffers and frame count, so at the strict level the
    // plug-in advances two blocks for one round of input.
    if (context.strict && hasOtherCall(host)) {
        how.call = ProcessCall::accumulating;
        processBlock(host, buffers, frames, values, how);
    }
}

// Moves the parameters of whichever program is current. The description is set once for the whole
// loop, so a failure inside it is reported with the value but not with a parameter index.
void setAll(PluginHost& host, float value) {
    AEffect* effect = host.effect();
    during("setParameter", "every parameter at " + number(value));
    for (VstInt32 i = 0; i < effect->numParams; ++i) host.setParameter(i, value);
}

// The program number travels in the value argument of the dispatcher, with the index left at 0.
// Callers test numPrograms first, as an effect without programs has no number to select.
void selectProgram(PluginHost& host, VstInt32 program) {
    during(requestName(effSetProgram), "program " + std::to_string(program));
    host.dispatch(effSetProgram, 0, program);
}

}  // namespace

void checkRatesAndBlocks(const ValidateContext& context) {
    auto host = processingInstance(context);
    AEffect* effect = host->effect();
    // Seeding from the context makes a run repeatable: the same seed gives the same input blocks
    // in the same order.
    std::mt19937 random(context.seed);
    const float rates[] = {8000,  11025, 16000,  22050,  32000,  44100, 48000,
                           88200, 96000, 176400, 192000, 352800, 384000};
    const VstInt32 blocks[] = {1, 2, 3, 64, 511, 4096, 65536};
    // Counts combinations across both loops and is not reset for a new rate. Seven block sizes
    // against three kinds of settings shift the pairing by one at each rate, so within three rates
    // a block size meets all three kinds.
    int setting = 0;
    for (float rate : rates) {
        for (VstInt32 block : blocks) {
            // Each combination in another program, or with every parameter at one of its
            // ends, so that extreme settings meet every rate and block size.
            std::string settings;
            // The increment happens before the cases run, so case 0 sees setting as 1, 4, 7 and so
            // on. Divided by 3 that gives programs 0, 1, 2, wrapping at numPrograms; with 2
            // programs the sequence is 0, 1, 0. The 91 combinations reach case 0 31 times.
            switch (setting++ % 3) {
                case 0: {
                    const VstInt32 program =
                        effect->numPrograms ? (setting / 3) % effect->numPrograms : 0;
                    if (effect->numPrograms) selectProgram(*host, program);
                    settings = "program " + std::to_string(program);
                    break;
                }
                case 1:
                    setAll(*host, 0.0f);
                    settings = "every parameter at 0";
                    break;
                default:
                    setAll(*host, 1.0f);
                    settings = "every parameter at 1";
                    break;
            }
            // Settings are changed before processing starts, so the plug-in meets the new rate and
            // block size with them already in place. The matching stopProcessing at the end of the
            // pass lets the next combination announce its own rate and size.
            startProcessing(*host, rate, block);
            const std::string values =
                hertz(rate) + ", blocks of " + std::to_string(block) + ", " + settings;
            ChannelBuffers buffers(effect->numInputs, effect->numOutputs, block);
            // Blocks of 1, 2 and 3 frames get 40 rounds because they carry so little sound: 40
            // rounds of 3 are 120 frames, where 3 rounds of 64 are already 192.
            const int rounds = context.quick ? 1 : (block < 64 ? 40 : 3);
            for (int round = 0; round < rounds; ++round) {
                buffers.fillInputs(random);
                processBoth(*host, buffers, block, values, context);
            }
            // Hosts hand empty blocks too.
            processBoth(*host, buffers, 0, values + ", then a block of 0 frames", context);
            stopProcessing(*host);
        }
    }
}

void checkOddRates(const ValidateContext& context) {
    auto host = processingInstance(context);
    AEffect* effect = host->effect();
    std::mt19937 random(context.seed);
    // One set of buffers with room for 512 frames serves the whole check, and the 64-frame calls
    // use part of it. The input is filled once and reused, since the output's content is not
    // compared.
    ChannelBuffers buffers(effect->numInputs, effect->numOutputs, 512);
    buffers.fillInputs(random);
    // What comes out is not judged here, only that the plug-in survives and keeps to its
    // buffers.
    processBoth(*host, buffers, 512, "right after effOpen, before any effMainsChanged", context,
                false);
    const std::vector<float>& rates = oddRates();
    for (float rate : rates) {
        startProcessing(*host, rate, 64);
        processBoth(*host, buffers, 64, hertz(rate) + ", blocks of 64", context, false);
        stopProcessing(*host);
    }
    // Block sizes of 0 and below are announced through the ordinary start. The call that follows
    // carries 0 frames, the one count that does not exceed an announced size of 0.
    for (VstInt32 block : {0, -1}) {
        startProcessing(*host, 44100.0f, block);
        processBoth(
            *host, buffers, 0,
            "44100 Hz, announced block size " + std::to_string(block) + ", a block of 0 frames",
            context, false);
        stopProcessing(*host);
    }
    // Starting and stopping first puts the plug-in in a different state from the call right after
    // effOpen: here it has been given a rate and block size and then suspended, and may have
    // released what it processes with.
    startProcessing(*host, 44100.0f, 512);
    stopProcessing(*host);
    processBoth(*host, buffers, 512, "44100 Hz, blocks of 512, after effMainsChanged 0 (suspend)",
                context, false);
}

void checkGuards(const ValidateContext& context) {
    auto host = processingInstance(context);
    AEffect* effect = host->effect();
    std::mt19937 random(context.seed);
    std::vector<VstInt32> announced = {64, 512, 1024, 4096};
    if (context.quick) announced = {512, 4096};
    for (VstInt32 block : announced) {
        startProcessing(*host, 44100.0f, block);
        // The capacity follows the announced size, so a full block uses the buffers to their last
        // frame, and a plug-in that writes on past the frame count has no spare room to do it
        // unnoticed.
        ChannelBuffers buffers(effect->numInputs, effect->numOutputs, block);
        // The announced size, then what hosts hand besides: shorter blocks, a period split
        // in two, a single frame, none.
        const VstInt32 calls[] = {
            block, block - 1, block / 2, 1, 0, block * 3 / 4, block - block * 3 / 4, block};
        // For an announced 64 the calls are 64, 63, 32, 1, 0, 48, 16 and 64 frames. The 48 and 16
        // are one period split in two, and taking the second part by subtraction keeps the sum
        // exact. The closing full block shows whether the plug-in still copes after the short
        // ones.
        for (VstInt32 frames : calls) {
            buffers.fillInputs(random);
            processBoth(*host, buffers, frames,
                        "44100 Hz, announced block size " + std::to_string(block), context);
        }
        stopProcessing(*host);
    }
}

namespace {

// The output of one new instance, blocks of varying length through separate buffers or in
// place.
std::vector<float> outputOf(const ValidateContext& context, bool inPlace, ProcessCall call) {
    // A new instance and a generator seeded afresh make runs comparable: no tails or parameter
    // changes carry over from an earlier run, and the input is the same for both layouts.
    // checkInPlace relies on this.
    auto host = instance(context);
    AEffect* effect = host->effect();
    startProcessing(*host, 44100.0f, 512);
    std::mt19937 random(context.seed);
    std::vector<float> result;
    ChannelBuffers buffers(effect->numInputs, effect->numOutputs, 512);
    buffers.processInPlace(inPlace);
    BlockCall how;
    how.call = call;
    how.clearOutputs = false;  // an accumulating call adds to the input in both layouts
    for (int block = 0; block < 40; ++block) {
        buffers.fillInputs(random);
        // With separate buffers the outputs must start out holding the input, as they do in place
        // where both are the same memory. Otherwise an accumulating call would add to different
        // contents and the two layouts would differ for a correct plug-in.
        buffers.copyInputsToOutputs();
        // Cycles through 512, 412 and 312 frames. The 40 blocks come to 16580 frames for a
        // channel, and the sequence depends on nothing but the block number, so results from
        // different runs have equal length.
        const VstInt32 frames = 512 - (block % 3) * 100;
        processBlock(*host, buffers, frames,
                     std::string(inPlace ? "in place" : "separate buffers") + ", block " +
                         std::to_string(block) + " of 44100 Hz",
                     how);
        buffers.appendOutputs(result, frames);
    }
    stopProcessing(*host);
    return result;
}

}  // namespace

void checkInPlace(const ValidateContext& context) {
    {
        auto host = processingInstance(context);
        AEffect* effect = host->effect();
        if (effect->numInputs != effect->numOutputs || effect->numInputs == 0)
            skipCheck(
                "hosts process in place only where there are as many inputs as outputs; "
                "the effect has " +
                shapeOf(*host));
    }
    // Below the strict level one call is compared, the preferred one, which the loop turns into a
    // definite call for the effect at hand. The strict level names both, and the loop passes over
    // those the effect lacks.
    std::vector<ProcessCall> calls = {ProcessCall::preferred};
    if (context.strict) calls = {ProcessCall::replacing, ProcessCall::accumulating};
    for (ProcessCall call : calls) {
        {
            auto host = instance(context);
            const bool replacing = host->effect()->flags & effFlagsCanReplacing;
            // The loop variable is a copy, so settling the preferred call here leaves the list
            // alone. The definite call is needed below to name it in reports and to make all three
            // runs use the same one.
            if (call == ProcessCall::preferred)
                call = replacing ? ProcessCall::replacing : ProcessCall::accumulating;
            if (call == ProcessCall::replacing && !replacing) continue;
            if (call == ProcessCall::accumulating && !host->effect()->process) continue;
        }
        const char* name = call == ProcessCall::replacing ? "processReplacing" : "process";
        const std::vector<float> separate = outputOf(context, false, call);
        // The control for the comparison: a plug-in with free-running noise or modulation differs
        // from itself even with separate buffers, and a difference in place would then prove
        // nothing. The test is exact, without a tolerance.
        if (separate != outputOf(context, false, call))
            skipCheck(std::string("two new instances given the same input gave different ") +
                      "output through " + name + ", so in-place output cannot be compared");
        const std::vector<float> shared = outputOf(context, true, call);
        // The three-iterator form reads as many values from the second range as the first holds,
        // so it needs shared to be at least as long. Both come from outputOf with the same block
        // lengths and channel counts.
        const auto differs = std::mismatch(separate.begin(), separate.end(), shared.begin());
        if (differs.first != separate.end()) {
            during(name, "in place against separate buffers, 40 blocks of 312 to 512 frames");
            failCheck(std::string(name) + " in place differs from separate buffers: value " +
                      std::to_string(differs.first - separate.begin()) + " of the output is " +
                      number(*differs.second) + " in place, " + number(*differs.first) +
                      " separate");
        }
    }
}

namespace {

void expectStateFinite(PluginHost& host) {
    AEffect* effect = host.effect();
    // An effect without programs still goes round once, so its parameters are read; effSetProgram
    // is left out for it by the test below.
    for (VstInt32 p = 0; p < std::max(effect->numPrograms, 1); ++p) {
        if (effect->numPrograms) selectProgram(host, p);
        for (VstInt32 i = 0; i < effect->numParams; ++i) {
            during("getParameter", "parameter " + std::to_string(i) + " of program " +
                                       std::to_string(p) + ", after NaN and infinite input");
            const float value = host.getParameter(i);
            expect(std::isfinite(value), "parameter " + std::to_string(i) + " of program " +
                                             std::to_string(p) + " is " + number(value) +
                                             " after NaN and infinite input");
        }
        during(requestName(effGetProgramName), "after NaN and infinite input");
        // The length must stay below the constant, not just reach it, since a name of that many
        // characters would leave no room for its terminating zero.
        expect(host.text(effGetProgramName).size() < kVstMaxProgNameLen, "a program name grew");
    }
}

}  // namespace

void checkOddInput(const ValidateContext& context) {
    auto host = processingInstance(context);
    AEffect* effect = host->effect();
    startProcessing(*host, 44100.0f, 256);
    ChannelBuffers buffers(effect->numInputs, effect->numOutputs, 256);
    // Fills the input once for a signal and then repeats that block, so a signal with the frame as
    // its time starts over every 256 frames. The finite flag says whether the output is judged: it
    // is for ordinary signals and not for broken ones, where NaN may rightly pass through.
    auto run = [&](const OddSignal& signal, bool finite) {
        buffers.fillInputs([&](int channel, VstInt32 frame) {
            return signal.at(channel, static_cast<int>(frame));
        });
        const int blocks = context.quick ? 5 : 20;
        for (int block = 0; block < blocks; ++block)
            processBoth(*host, buffers, 256,
                        std::string("44100 Hz, blocks of 256, ") + signal.name + " in", context,
                        finite);
    };
    for (const OddSignal& signal : ordinarySignals()) run(signal, true);
    if (context.strict)
        for (const OddSignal& signal : brokenSignals()) run(signal, false);
    stopProcessing(*host);
    // Comes after the broken signals and uses the same instance, because the point is whether bad
    // input has leaked into parameters or programs. Without strict no such input was sent and
    // there is nothing to look for.
    if (context.strict) expectStateFinite(*host);
}

void checkConcurrentChanges(const ValidateContext& context) {
    auto host = processingInstance(context);
    AEffect* effect = host->effect();
    startProcessing(*host, 44100.0f, 128);
    // Read by the audio thread alone, as its signal to finish. The automation thread ends by its
    // own count or time budget.
    std::atomic<bool> running{true};
    const int rounds = context.quick ? 2000 : 20000;
    auto value = [&](std::mt19937& random) {
        return context.strict ? oddFloat(random) : laneValue(random);
    };
    during(
        "processReplacing (or process) on an audio thread, setParameter there and on an "
        "automation thread, effSetProgram and effSetProgramName on this one",
        std::string("44100 Hz, blocks of 128, ") +
            (context.strict ? "odd parameter values" : "parameter values from 0 to 1"));
    // Each of the three threads has a generator of its own, seeded one apart, as std::mt19937 may
    // not be shared between threads without a lock. This thread passes no description for its
    // blocks; the one set before the threads began covers them all.
    std::thread audio([&] {
        std::mt19937 random(context.seed + 1);
        ChannelBuffers buffers(effect->numInputs, effect->numOutputs, 128);
        buffers.fillInputs(random);
        BlockCall how;
        how.named = false;
        how.finite = !context.strict;
        for (int block = 0; running; ++block) {
            how.call = ProcessCall::preferred;
            processBlock(*host, buffers, 128, "", how);
            if (context.strict && hasOtherCall(*host)) {
                how.call = ProcessCall::accumulating;
                processBlock(*host, buffers, 128, "", how);
            }
            // Changes one parameter after each pass, in turn: with 3 parameters the indices run 0,
            // 1, 2, 0. The test for numParams also keeps the remainder from dividing by zero.
            if (effect->numParams) host->setParameter(block % effect->numParams, value(random));
        }
    });
    // The rounds end early for a plug-in whose parameter changes are slow.
    auto inBudget = [&](int i) { return i % 100 || secondsInCheck() < context.roundsBudget; };
    // Automation at the pace of a host's (some ten thousand changes a second: many
    // parameters, every block); the strict level sends them as fast as they go.
    std::thread automation([&] {
        std::mt19937 random(context.seed + 2);
        // The clock is read at i of 0, 100, 200 and so on, which keeps its cost out of the pace; a
        // spent budget is thus noticed up to 99 changes late. Testing numParams ahead of the body
        // keeps the remainder below from dividing by zero.
        for (int i = 0; i < rounds && effect->numParams && inBudget(i); ++i) {
            host->setParameter(static_cast<VstInt32>(random() % effect->numParams), value(random));
            // The pause makes 20000 rounds last at least 2 seconds. The program loop below has a
            // tenth of the rounds with pauses ten times as long, so both keep going for about the
            // same time while audio runs.
            if (!context.strict) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    std::mt19937 random(context.seed + 3);
    for (int i = 0; i < rounds / 10 && effect->numPrograms && inBudget(i); ++i) {
        host->dispatch(effSetProgram, 0, static_cast<VstIntPtr>(random() % effect->numPrograms));
        char name[64];
        // The strict name comes to 26 or 27 characters, against 6 or 7 for the ordinary one. Both
        // fit the local 64 bytes with their zero, as the number stays below 100.
        std::snprintf(name, sizeof name, context.strict ? "renamed while processing %d" : "Take %d",
                      i % 100);
        host->dispatch(effSetProgramName, 0, 0, name);
        // A user picks programs far more slowly; the strict level does not wait.
        if (!context.strict) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Automation is joined while audio still processes, so its changes meet a running plug-in to
    // the last. Clearing the flag then lets the audio thread finish its pass, and it must be
    // joined before stopProcessing, which would otherwise suspend the plug-in under a block. The
    // threads also hold references to locals of this function.
    automation.join();
    running = false;
    audio.join();
    stopProcessing(*host);
}

namespace {

// What a host saves of an instance: the plug-in's chunk where it keeps its state in one,
// otherwise every program's values and name; and the current program.
struct SavedState {
    // The host's own copy of the bytes. Empty where the plug-in keeps no chunks, and also where it
    // answered a size of 0.
    std::vector<unsigned char> chunk;
    std::vector<std::vector<float>> values;  // per program, or the current one for a chunk
    // One for each program, in step with values. Stays empty for a chunk and for an effect without
    // programs, although values then has one entry.
    std::vector<std::string> names;
    VstInt32 current = 0;
};

bool keepsChunks(PluginHost& host) {
    return host.effect()->flags & effFlagsProgramChunks;
}

// Settings as a user makes them: every parameter of every program moved (only the current
// program of a plug-in that keeps chunks), the programs renamed.
void makeSettings(PluginHost& host, const ValidateContext& context) {
    AEffect* effect = host.effect();
    // The same seed gives the same sequence of values, which checkSavedState needs to make its
    // control instance match the original.
    std::mt19937 random(context.seed);
    // Program 1 where there is one, so that an instance still at program 0 after a restore can be
    // told from one that was put back properly.
    const VstInt32 current = effect->numPrograms > 1 ? 1 : 0;
    const VstInt32 programs = keepsChunks(host) ? 0 : effect->numPrograms;
    for (VstInt32 p = 0; p < programs; ++p) {
        // setParameter and effSetProgramName act on the current program, so it has to be selected
        // before either.
        selectProgram(host, p);
        during("setParameter", "every parameter of program " + std::to_string(p));
        for (VstInt32 i = 0; i < effect->numParams; ++i) host.setParameter(i, laneValue(random));
        char name[kVstMaxProgNameLen];
        std::snprintf(name, sizeof name, "Saved %d", p);
        during(requestName(effSetProgramName), "program " + std::to_string(p));
        host.dispatch(effSetProgramName, 0, 0, name);
    }
    if (effect->numPrograms) selectProgram(host, current);
    // Done after the selection above, so the values land in the program that stays current; set
    // earlier they would belong to whichever program was selected then.
    if (keepsChunks(host)) {
        during("setParameter", "every parameter");
        for (VstInt32 i = 0; i < effect->numParams; ++i) host.setParameter(i, laneValue(random));
    }
}

std::vector<float> parameters(PluginHost& host) {
    std::vector<float> values;
    during("getParameter", "every parameter");
    for (VstInt32 i = 0; i < host.effect()->numParams; ++i) values.push_back(host.getParameter(i));
    return values;
}

SavedState save(PluginHost& host) {
    AEffect* effect = host.effect();
    SavedState state;
    during(requestName(effGetProgram));
    // Read before anything else, since the loop below steps through the programs and would lose
    // it. The same number is used at the end to put the instance back as it was.
    state.current = static_cast<VstInt32>(host.dispatch(effGetProgram));
    if (keepsChunks(host)) {
        void* chunk = nullptr;
        during(requestName(effGetChunk), "the bank's chunk");
        const VstIntPtr size = host.dispatch(effGetChunk, 0, 0, &chunk);
        // A size of 0 may come with a null pointer, as there is nothing to read. A positive size
        // needs a pointer, and a negative one fails either way. This must precede the copy, which
        // takes both at their word.
        expect(size >= 0 && (size == 0 || chunk), "effGetChunk answered a size of " +
                                                      std::to_string(size) +
                                                      (chunk ? "" : " and no chunk"));
        if (size > 0)
            state.chunk.assign(static_cast<unsigned char*>(chunk),
                               static_cast<unsigned char*>(chunk) + size);
        state.values.push_back(parameters(host));
        return state;
    }
    for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
        selectProgram(host, p);
        state.values.push_back(parameters(host));
        during(requestName(effGetProgramName), "program " + std::to_string(p));
        state.names.push_back(host.text(effGetProgramName));
    }
    if (effect->numPrograms)
        selectProgram(host, state.current);
    else
        state.values.push_back(parameters(host));
    return state;
}

void restore(PluginHost& host, const SavedState& state) {
    AEffect* effect = host.effect();
    if (keepsChunks(host)) {
        // Selected ahead of the chunk, so that whatever the chunk itself says about the current
        // program has the last word.
        if (effect->numPrograms) selectProgram(host, state.current);
        if (state.chunk.empty()) return;
        // effSetChunk takes a pointer to writable memory. Handing over a copy keeps the saved
        // state as it was, whatever the plug-in does with the bytes.
        std::vector<unsigned char> chunk = state.chunk;
        during(requestName(effSetChunk), "the bank's chunk as effGetChunk gave it, " +
                                             std::to_string(chunk.size()) + " bytes");
        host.dispatch(effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.data());
        return;
    }
    for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
        selectProgram(host, p);
        during("setParameter",
               "every parameter of program " + std::to_string(p) + " as getParameter gave it");
        // Indexes the saved values by this instance's own counts, so it needs an instance with the
        // same programs and parameters as the one saved.
        for (VstInt32 i = 0; i < effect->numParams; ++i) host.setParameter(i, state.values[p][i]);
        during(requestName(effSetProgramName), "program " + std::to_string(p));
        host.dispatch(effSetProgramName, 0, 0, const_cast<char*>(state.names[p].c_str()));
    }
    // The loop leaves the last program selected, so the saved one is chosen again here at the end.
    // Without programs, save stored a single set of values, at index 0.
    if (effect->numPrograms)
        selectProgram(host, state.current);
    else {
        during("setParameter", "every parameter as getParameter gave it");
        for (VstInt32 i = 0; i < effect->numParams; ++i) host.setParameter(i, state.values[0][i]);
    }
}

// Parameter values a host reads back as it saved them: a value stored as a float of its
// own may come back a step of rounding away.
constexpr float kParameterTolerance = 1e-6f;
// Output that sounds the same: rounding of the restored values may move it this little.
constexpr float kOutputTolerance = 1e-4f;

void expectSameParameters(const std::vector<float>& restored, const std::vector<float>& saved,
                          const std::string& where) {
    // A saved 0.5 that reads back as 0.5000005 passes and 0.50001 fails. NaN needs the second
    // condition, because a comparison with it is false even against another NaN. The restored list
    // must be at least as long as the saved one.
    for (size_t i = 0; i < saved.size(); ++i)
        expect(std::fabs(restored[i] - saved[i]) <= kParameterTolerance ||
                   (std::isnan(restored[i]) && std::isnan(saved[i])),
               "parameter " + std::to_string(i) + where + " reads " + number(restored[i]) +
                   " after the state was restored; " + number(saved[i]) + " was saved");
}

}  // namespace

void checkSavedState(const ValidateContext& context) {
    auto original = instance(context);
    AEffect* effect = original->effect();
    makeSettings(*original, context);
    const SavedState saved = save(*original);

    auto restored = instance(context);
    restore(*restored, saved);
    // The same settings made again in a third instance: where its sound differs from the
    // original's, the plug-in does not sound the same twice, and only the values can be
    // compared.
    auto control = instance(context);
    makeSettings(*control, context);

    during(requestName(effGetProgram), "after the state was restored");
    const VstIntPtr current = restored->dispatch(effGetProgram);
    // With chunks the plug-in decides what is current, and with fewer than two programs there is
    // nothing to tell apart, so neither case is judged.
    if (effect->numPrograms > 1 && !keepsChunks(*restored))
        expect(current == saved.current, "program " + std::to_string(current) +
                                             " is current after the state was restored; " +
                                             std::to_string(saved.current) + " was saved");
    // A chunk holds the state as the plug-in keeps it, where parameter values may read
    // back rounded to what they mean (a switch at 0.5 as on): that the restored instance
    // sounds the same is what counts. Values and names a host restores one by one must
    // read back as they were saved.
    if (!keepsChunks(*restored)) {
        const SavedState again = save(*restored);
        for (size_t p = 0; p < saved.values.size(); ++p) {
            const std::string where =
                effect->numPrograms ? " of program " + std::to_string(p) : std::string();
            expectSameParameters(again.values[p], saved.values[p], where);
            // For an effect without programs there is one set of values and no name, so the name
            // comparison is passed over.
            if (p >= saved.names.size()) continue;
            expect(again.names[p] == saved.names[p],
                   "program " + std::to_string(p) + " is named \"" + again.names[p] +
                       "\" after the state was restored; \"" + saved.names[p] + "\" was saved");
        }
    }

    if (!canProcess(*original)) return;
    // The order matters below: index 0 is the original, 1 the restored instance and 2 the control,
    // and outputs uses the same indices.
    PluginHost* hosts[] = {original.get(), restored.get(), control.get()};
    std::vector<ChannelBuffers> buffers;
    for (PluginHost* host : hosts) {
        startProcessing(*host, 48000.0f, 512);
        buffers.emplace_back(host->effect()->numInputs, host->effect()->numOutputs, 512);
    }
    std::mt19937 random(context.seed);
    bool controlDiffers = false;
    std::string difference;
    for (int block = 0; block < 20; ++block) {
        const std::string values = "48000 Hz, block " + std::to_string(block) + " of 512 frames";
        buffers[0].fillInputs(random);
        std::vector<float> outputs[3];
        for (int h = 0; h < 3; ++h) {
            if (h) {
                // Copies the original's samples instead of drawing new ones, since another draw
                // from the generator would give different input. The smaller input count bounds
                // the loop, so neither set of channels is overrun.
                for (int c = 0; c < buffers[h].inputCount() && c < buffers[0].inputCount(); ++c)
                    std::copy_n(buffers[0].input(c), 512, buffers[h].input(c));
            }
            processBlock(*hosts[h], buffers[h], 512, values);
            buffers[h].appendOutputs(outputs[h], 512);
        }
        auto firstDifference = [](const std::vector<float>& a, const std::vector<float>& b) {
            // Lists of different length count as differing from the first value. In the loop the
            // negated comparison matters: with NaN on either side the test for closeness is false,
            // so NaN is reported as a difference rather than slipping through.
            if (a.size() != b.size()) return size_t(0);
            for (size_t i = 0; i < a.size(); ++i)
                if (!(std::fabs(a[i] - b[i]) <= kOutputTolerance)) return i;
            return a.size();
        };
        controlDiffers =
            controlDiffers || firstDifference(outputs[0], outputs[2]) != outputs[0].size();
        const size_t at = firstDifference(outputs[0], outputs[1]);
        // Keeps the first difference found, as later ones often just follow from it. The index can
        // lie outside a shorter list, so the values printed are bounds-checked.
        if (difference.empty() && at != outputs[0].size())
            difference = "an instance restored from the saved state sounds different (block " +
                         std::to_string(block) + ", value " + std::to_string(at) + ": " +
                         number(at < outputs[1].size() ? outputs[1][at] : 0.0f) + " restored, " +
                         number(at < outputs[0].size() ? outputs[0][at] : 0.0f) + " saved)";
    }
    for (PluginHost* host : hosts) stopProcessing(*host);
    // Judged after all 20 blocks, because the control may part from the original later than the
    // restored instance does. If the restored one differs from block 2 and the control from block
    // 15, the plug-in does not repeat itself and the check passes.
    if (!difference.empty() && !controlDiffers) {
        during(
            "processReplacing (or process) of the original and the restored instance",
            "48000 Hz, 20 blocks of 512 frames, the same input, state restored " +
                std::string(keepsChunks(*restored) ? "from the bank's chunk" : "value by value"));
        failCheck(difference);
    }
}
