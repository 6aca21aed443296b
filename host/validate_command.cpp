// kivhost validate: what a careful host vendor checks before trusting a plug-in, run only
// through the plug-in interface. Each check runs in a child process, so a crash is reported
// as that check's failure; the first failure ends the run. Windows has no fork: there the
// checks run in kivhost's own process, and a crash is reported the same way.
#ifndef _WIN32
#include <sys/wait.h>
#endif
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "host/commands.h"
#include "host/crash_report.h"
#include "host/options.h"
#include "host/plugin_host.h"
#ifdef KIV_HOST_X11
#include "host/parent_window.h"
#include "host/xvfb_server.h"
#endif

namespace {

struct ValidateContext {
    std::string plugin;
    unsigned seed = 1;
    bool quick = false;
};

// The exit status of a check's process that has printed its failure; any other status
// comes from the plug-in or a sanitizer report and is printed by the parent.
constexpr int kFailurePrinted = 3;

// A failed expectation: printed by the check's process, which then ends.
[[noreturn]] void failCheck(const std::string& what) {
    std::printf("FAILED\n  %s\n", what.c_str());
    std::fflush(stdout);
#ifdef _WIN32
    _exit(1);
#else
    _exit(kFailurePrinted);
#endif
}

void expect(bool condition, const std::string& what) {
    if (!condition) failCheck(what);
}

std::unique_ptr<PluginHost> instance(const ValidateContext& context,
                                     const HostSettings& settings = HostSettings()) {
    std::string error;
    auto host = PluginHost::load(context.plugin, settings, error);
    if (!host) failCheck(error);
    return host;
}

// Floats a careless host or automation lane might send.
float oddFloat(std::mt19937& random) {
    static const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::max(),
                                -std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::denorm_min(),
                                -1.0f,
                                2.0f,
                                1e9f,
                                -0.0f,
                                0.5f,
                                1.0f};
    std::uniform_int_distribution<int> pick(0, 2 * static_cast<int>(std::size(odd)));
    const int choice = pick(random);
    if (choice < static_cast<int>(std::size(odd))) return odd[choice];
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

// Separate input and output buffers for two channels.
struct Buffers {
    explicit Buffers(size_t frames) : data(4, std::vector<float>(frames)) {}
    float** inputs() {
        pointers[0] = data[0].data();
        pointers[1] = data[1].data();
        return pointers;
    }
    float** outputs() {
        pointers[2] = data[2].data();
        pointers[3] = data[3].data();
        return pointers + 2;
    }
    void fillInput(std::mt19937& random) {
        std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
        for (int c = 0; c < 2; ++c)
            for (float& value : data[c]) value = sample(random);
    }
    bool outputsFinite(size_t frames) const {
        for (int c = 2; c < 4; ++c)
            for (size_t i = 0; i < frames; ++i)
                if (!std::isfinite(data[c][i])) return false;
        return true;
    }
    std::vector<std::vector<float>> data;
    float* pointers[4];
};

bool processes(PluginHost& host) {
    return host.effect()->flags & effFlagsCanReplacing;
}

void checkInstances(const ValidateContext& context) {
    std::vector<std::unique_ptr<PluginHost>> alive;
    for (int made = 0; made < 100; ++made) {
        alive.push_back(instance(context));
        if (alive.size() == 7) alive.erase(alive.begin(), alive.begin() + 5);
    }
}

void checkOldHost(const ValidateContext& context) {
    HostSettings old;
    old.version = 0;
    std::string error;
    expect(!PluginHost::load(context.plugin, old, error),
           "main made an effect for a host that answered 0 to the version request");
}

// Requests whose value and pointer must point to records of the host's own.
constexpr VstInt32 kGetSpeakerArrangement = 69;

// Every request the interface defines, with indices in and out of range and odd values.
void checkRequests(const ValidateContext& context) {
    auto host = instance(context);
    AEffect* effect = host->effect();
    std::mt19937 random(context.seed);
    const VstInt32 indices[] = {0,
                                1,
                                effect->numParams - 1,
                                effect->numParams,
                                effect->numPrograms,
                                -1,
                                1000,
                                INT32_MAX,
                                INT32_MIN};
    // A value beyond 32 bits where pointer-sized values have them.
    const VstIntPtr large = static_cast<VstIntPtr>(int64_t(1) << (sizeof(VstIntPtr) > 4 ? 40 : 30));
    const VstIntPtr values[] = {0, 1, -1, 7, effect->numPrograms, large};
    for (VstInt32 opcode = effOpen + 1; opcode <= 80; ++opcode) {
        // Closing ends the instance, editor and chunk requests need a host of their own.
        if (opcode == effClose || opcode == effEditOpen || opcode == effEditClose ||
            opcode == effSetChunk || opcode == effProcessEvents || opcode == effGetChunk ||
            opcode == effEditGetRect || opcode == effSetSpeakerArrangement ||
            opcode == effProcessVarIo || opcode == effGetParameterProperties ||
            opcode == effOfflineNotify || opcode == effOfflinePrepare || opcode == effOfflineRun ||
            opcode == effEditKey || opcode == effEditMouse || opcode == effEditDraw ||
            opcode == kGetSpeakerArrangement)
            continue;
        for (VstInt32 index : indices) {
            for (VstIntPtr value : values) {
                char buffer[1024];
                std::memset(buffer, '#', sizeof buffer);
                buffer[0] = 0;
                std::snprintf(buffer, sizeof buffer, "%s", "receiveVstEvents");
                host->dispatch(opcode, index, value, buffer, oddFloat(random));
                expect(std::memchr(buffer, 0, 256) != nullptr,
                       "request " + std::to_string(opcode) + " left no terminator in 256 bytes");
            }
        }
        host->dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
        host->dispatch(effSetBlockSize, 0, 512);
    }
    expect(
        host->dispatch(effGetProgram) >= 0 && host->dispatch(effGetProgram) < effect->numPrograms,
        "the current program is outside the bank after odd requests");
    for (VstInt32 index : {effect->numPrograms, -1})
        expect(host->dispatch(effGetProgramNameIndexed, index, 0, nullptr) == 0 ||
                   host->text(effGetProgramNameIndexed, index).empty(),
               "a program name was given for index " + std::to_string(index));
    VstPinProperties pin;
    expect(host->dispatch(effGetInputProperties, effect->numInputs, 0, &pin) == 0,
           "properties were given for an input beyond the last");
    char name[256] = "";
    host->dispatch(effGetProgramName, 0, 0, name);
    expect(strnlen(name, sizeof name) < kVstMaxProgNameLen,
           "a program name of 24 or more characters");
}

// A text request into a buffer marked throughout: the text must end within limit bytes and
// nothing beyond them may be written. A request that writes nothing passes.
void expectTextWithin(PluginHost& host, VstInt32 opcode, VstInt32 index, size_t limit,
                      const std::string& what) {
    char buffer[1024];
    std::memset(buffer, '#', sizeof buffer);
    host.dispatch(opcode, index, 0, buffer);
    for (size_t i = limit; i < sizeof buffer; ++i)
        expect(buffer[i] == '#', what + " wrote beyond its " + std::to_string(limit) + " bytes");
    bool written = false;
    for (size_t i = 0; i < limit; ++i) written = written || buffer[i] != '#';
    expect(!written || std::memchr(buffer, 0, limit) != nullptr,
           what + " gave no terminator within " + std::to_string(limit) + " bytes");
}

// Parameter texts are documented as 8 characters, but hosts give more and plug-ins use it;
// beyond this no host's buffer can be trusted.
constexpr size_t kParameterTextLimit = 32;

// Number of plug-in categories the interface defines (unknown, effect, ..., generator).
constexpr VstIntPtr kPlugCategories = 12;

// Answers the interface documents, checked as any correct plug-in gives them.
void checkDocumentedAnswers(const ValidateContext& context) {
    auto host = instance(context);
    AEffect* effect = host->effect();
    std::mt19937 random(context.seed);
    expect(effect->numInputs >= 0 && effect->numOutputs >= 0 && effect->numParams >= 0 &&
               effect->numPrograms >= 0,
           "a negative count in the effect record");

    const VstIntPtr version = host->dispatch(effGetVstVersion);
    expect(version == 2 || (version >= 2000 && version < 3000),
           "effGetVstVersion answered " + std::to_string(version) + ", not a VST 2 version");
    const VstIntPtr category = host->dispatch(effGetPlugCategory);
    expect(category >= 0 && category < kPlugCategories,
           "effGetPlugCategory answered " + std::to_string(category));
    expect(host->dispatch(effGetTailSize) >= 0, "effGetTailSize answered a negative size");
    for (VstInt32 opcode : {effKeysRequired}) {
        const VstIntPtr answer = host->dispatch(opcode);
        expect(answer == 0 || answer == 1,
               "request " + std::to_string(opcode) + " answered " + std::to_string(answer));
    }
    for (const char* text : {"receiveVstEvents", "plugAsChannelInsert", "bypass", "", "#?%"}) {
        const VstIntPtr answer = host->dispatch(effCanDo, 0, 0, const_cast<char*>(text));
        expect(answer >= -1 && answer <= 1,
               std::string("effCanDo \"") + text + "\" answered " + std::to_string(answer));
    }

    expectTextWithin(*host, effGetEffectName, 0, kVstMaxEffectNameLen, "effGetEffectName");
    expectTextWithin(*host, effGetVendorString, 0, kVstMaxVendorStrLen, "effGetVendorString");
    expectTextWithin(*host, effGetProductString, 0, kVstMaxProductStrLen, "effGetProductString");

    // Every program: selected, it is the current one, and its names fit.
    for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
        host->dispatch(effSetProgram, 0, p);
        expect(host->dispatch(effGetProgram) == p, "effGetProgram does not answer program " +
                                                       std::to_string(p) + " after selecting it");
        const std::string which = "program " + std::to_string(p);
        expectTextWithin(*host, effGetProgramName, 0, kVstMaxProgNameLen,
                         "effGetProgramName of " + which);
        expectTextWithin(*host, effGetProgramNameIndexed, p, kVstMaxProgNameLen,
                         "effGetProgramNameIndexed of " + which);
    }
    if (effect->numPrograms > 0) {
        host->dispatch(effSetProgram, 0, effect->numPrograms - 1);
        for (VstIntPtr outside : {VstIntPtr(effect->numPrograms), VstIntPtr(-1), VstIntPtr(1000)}) {
            host->dispatch(effSetProgram, 0, outside);
            expect(host->dispatch(effGetProgram) == effect->numPrograms - 1,
                   "effSetProgram " + std::to_string(outside) + " left the bank");
        }
    }

    // Every parameter's texts fit, at ordinary values and odd ones; out-of-range indices of
    // setParameter and getParameter are survived.
    for (VstInt32 i = 0; i < effect->numParams; ++i) {
        for (int round = 0; round < 8; ++round) {
            host->setParameter(i, round == 0 ? 0.0f : oddFloat(random));
            const std::string which = " of parameter " + std::to_string(i);
            expectTextWithin(*host, effGetParamName, i, kParameterTextLimit,
                             "effGetParamName" + which);
            expectTextWithin(*host, effGetParamLabel, i, kParameterTextLimit,
                             "effGetParamLabel" + which);
            expectTextWithin(*host, effGetParamDisplay, i, kParameterTextLimit,
                             "effGetParamDisplay" + which);
            const VstIntPtr automatable = host->dispatch(effCanBeAutomated, i);
            expect(automatable == 0 || automatable == 1,
                   "effCanBeAutomated" + which + " answered " + std::to_string(automatable));
        }
    }
    for (VstInt32 outside : {-1, effect->numParams, INT32_MAX, INT32_MIN}) {
        host->setParameter(outside, 0.5f);
        host->getParameter(outside);
    }

    // Pin properties: a record of the host's own, with marked bytes after it that must stay.
    for (VstInt32 opcode : {effGetInputProperties, effGetOutputProperties}) {
        const VstInt32 pins =
            opcode == effGetInputProperties ? effect->numInputs : effect->numOutputs;
        for (VstInt32 index : {0, 1, pins - 1, pins, pins + 1, -1}) {
            unsigned char space[sizeof(VstPinProperties) + 64];
            std::memset(space, '#', sizeof space);
            VstPinProperties* pin = reinterpret_cast<VstPinProperties*>(space);
            const VstIntPtr answer = host->dispatch(opcode, index, 0, pin);
            const std::string which =
                "pin properties " + std::to_string(opcode) + " of index " + std::to_string(index);
            for (size_t i = sizeof(VstPinProperties); i < sizeof space; ++i)
                expect(space[i] == '#', which + " wrote beyond the record");
            if (index < 0 || index >= pins) continue;
            if (answer)
                expect(std::memchr(pin->label, 0, sizeof pin->label) != nullptr,
                       which + " gave a label without a terminator");
        }
    }

    // The editor's rectangle: a window of some size, or no editor at all.
    ERect* rect = nullptr;
    const VstIntPtr hasRect = host->dispatch(effEditGetRect, 0, 0, &rect);
    if (effect->flags & effFlagsHasEditor) {
        expect(hasRect && rect, "an effect with an editor gave no editor rectangle");
        expect(rect->right > rect->left && rect->bottom > rect->top,
               "the editor rectangle has no area");
    }
}

// Requests whose value or pointer are records of the host's own, each given a cleared record
// larger than any the interface defines (so an empty event list, file list or arrangement),
// with counts of 0 and 1.
void checkRecordRequests(const ValidateContext& context) {
    auto host = instance(context);
    AEffect* effect = host->effect();
    constexpr VstInt32 kSetSpeakerArrangement = 42;
    const VstInt32 opcodes[] = {effEditDraw,
                                effEditMouse,
                                effEditKey,
                                effProcessEvents,
                                effOfflineNotify,
                                effOfflinePrepare,
                                effOfflineRun,
                                effProcessVarIo,
                                kSetSpeakerArrangement,
                                effGetParameterProperties,
                                kGetSpeakerArrangement};
    for (VstInt32 opcode : opcodes) {
        for (VstInt32 index : {0, 1, effect->numParams, -1}) {
            for (VstIntPtr count : {0, 1}) {
                alignas(16) unsigned char record[1024] = {};
                alignas(16) unsigned char valueRecord[1024] = {};
                const bool valueIsRecord =
                    opcode == kSetSpeakerArrangement || opcode == kGetSpeakerArrangement;
                const VstIntPtr value =
                    valueIsRecord ? reinterpret_cast<VstIntPtr>(valueRecord) : count;
                host->dispatch(opcode, index, value, record, 0.0f);
            }
        }
    }
    // A chunk, when one is given, is somewhere, and goes back in as the host saved it.
    for (VstInt32 programOnly : {0, 1}) {
        void* chunk = nullptr;
        const VstIntPtr size = host->dispatch(effGetChunk, programOnly, 0, &chunk);
        expect(size >= 0, "effGetChunk answered a negative size");
        if (size == 0) continue;
        expect(chunk != nullptr, "effGetChunk answered a size but no chunk");
        const std::vector<unsigned char> saved(static_cast<unsigned char*>(chunk),
                                               static_cast<unsigned char*>(chunk) + size);
        std::vector<unsigned char> copy = saved;
        host->dispatch(effSetChunk, programOnly, size, copy.data());
    }
}

// Runs frames through both process calls and checks the outputs stay finite.
void runBoth(PluginHost& host, Buffers& buffers, VstInt32 frames, std::mt19937& random,
             const std::string& where) {
    buffers.fillInput(random);
    host.processReplacing(buffers.inputs(), buffers.outputs(), frames);
    expect(buffers.outputsFinite(frames), "processReplacing gave non-finite output at " + where);
    for (int c = 2; c < 4; ++c) std::fill(buffers.data[c].begin(), buffers.data[c].end(), 0.0f);
    host.process(buffers.inputs(), buffers.outputs(), frames);
    expect(buffers.outputsFinite(frames), "process gave non-finite output at " + where);
}

void checkRatesAndBlocks(const ValidateContext& context) {
    auto host = instance(context);
    if (!processes(*host)) return;
    std::mt19937 random(context.seed);
    const float rates[] = {8000, 11025, 22050, 44100, 48000, 88200, 96000, 176400, 192000, 384000};
    const VstInt32 blocks[] = {0, 1, 2, 3, 64, 511, 4096, 65536};
    Buffers buffers(65536);
    AEffect* effect = host->effect();
    int setting = 0;
    for (float rate : rates) {
        for (VstInt32 block : blocks) {
            host->suspend();
            // Each combination in another program, every second one with the parameters at
            // one of their ends, so that extreme settings meet every rate and block size.
            const VstInt32 program = effect->numPrograms ? setting % effect->numPrograms : 0;
            host->dispatch(effSetProgram, 0, program);
            std::string settings = "program " + std::to_string(program);
            if (setting % 2) {
                const float end = setting % 4 == 1 ? 0.0f : 1.0f;
                for (VstInt32 i = 0; i < effect->numParams; ++i) host->setParameter(i, end);
                settings += end ? ", parameters at 1" : ", parameters at 0";
            }
            ++setting;
            host->settings().sampleRate = rate;
            host->settings().blockSize = block;
            host->start(rate, block);
            const std::string where = std::to_string(static_cast<int>(rate)) + " Hz, blocks of " +
                                      std::to_string(block) + ", " + settings;
            const int rounds = context.quick ? 1 : (block < 64 ? 40 : 3);
            for (int round = 0; round < rounds; ++round)
                runBoth(*host, buffers, block, random, where);
        }
    }
    host->suspend();
}

// Output of blocks through one instance, either in place or with separate buffers.
std::vector<float> outputOf(const ValidateContext& context, bool inPlace, bool accumulate) {
    auto host = instance(context);
    host->start(44100.0f, 512);
    std::mt19937 random(context.seed);
    std::vector<float> result;
    Buffers buffers(512);
    for (int block = 0; block < 40; ++block) {
        buffers.fillInput(random);
        buffers.data[2] = buffers.data[0];
        buffers.data[3] = buffers.data[1];
        float** inputs = buffers.inputs();
        float** outputs = inPlace ? inputs : buffers.outputs();
        const VstInt32 frames = 512 - (block % 3) * 100;
        if (accumulate)
            host->process(inputs, outputs, frames);
        else
            host->processReplacing(inputs, outputs, frames);
        for (int c = 0; c < 2; ++c) result.insert(result.end(), outputs[c], outputs[c] + frames);
    }
    return result;
}

void checkInPlace(const ValidateContext& context) {
    if (!processes(*instance(context))) return;
    for (bool accumulate : {false, true})
        expect(outputOf(context, false, accumulate) == outputOf(context, true, accumulate),
               std::string(accumulate ? "process" : "processReplacing") +
                   " in place differs from separate buffers");
}

void expectStateFinite(PluginHost& host) {
    AEffect* effect = host.effect();
    for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
        host.dispatch(effSetProgram, 0, p);
        for (VstInt32 i = 0; i < effect->numParams; ++i)
            expect(std::isfinite(host.getParameter(i)), "parameter " + std::to_string(i) +
                                                            " of program " + std::to_string(p) +
                                                            " is not finite after odd input");
        expect(host.text(effGetProgramName).size() < kVstMaxProgNameLen, "a program name grew");
    }
}

void checkOddInput(const ValidateContext& context) {
    auto host = instance(context);
    if (!processes(*host)) return;
    host->start(44100.0f, 256);
    const float values[] = {
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min(), 1.0f};
    Buffers buffers(256);
    for (float value : values) {
        for (int block = 0; block < 20; ++block) {
            for (int c = 0; c < 2; ++c)
                for (size_t i = 0; i < 256; ++i)  // a square wave at full scale of the value
                    buffers.data[c][i] = ((i / 16) % 2 ? value : -value) * (c ? -1.0f : 1.0f);
            host->processReplacing(buffers.inputs(), buffers.outputs(), 256);
            host->process(buffers.inputs(), buffers.outputs(), 256);
        }
    }
    host->suspend();
    expectStateFinite(*host);
}

void checkConcurrentChanges(const ValidateContext& context) {
    auto host = instance(context);
    if (!processes(*host)) return;
    AEffect* effect = host->effect();
    host->start(44100.0f, 128);
    std::atomic<bool> running{true};
    const int rounds = context.quick ? 2000 : 20000;
    std::thread audio([&] {
        std::mt19937 random(context.seed + 1);
        Buffers buffers(128);
        buffers.fillInput(random);
        for (int block = 0; running; ++block) {
            host->processReplacing(buffers.inputs(), buffers.outputs(), 128);
            host->process(buffers.inputs(), buffers.outputs(), 128);
            if (effect->numParams) host->setParameter(block % effect->numParams, oddFloat(random));
        }
    });
    std::thread automation([&] {
        std::mt19937 random(context.seed + 2);
        for (int i = 0; i < rounds && effect->numParams; ++i)
            host->setParameter(static_cast<VstInt32>(random() % effect->numParams),
                               oddFloat(random));
    });
    std::mt19937 random(context.seed + 3);
    for (int i = 0; i < rounds / 10 && effect->numPrograms; ++i) {
        host->dispatch(effSetProgram, 0, static_cast<VstIntPtr>(random() % effect->numPrograms));
        char name[64];
        std::snprintf(name, sizeof name, "renamed while processing %d", i);
        host->dispatch(effSetProgramName, 0, 0, name);
    }
    automation.join();
    running = false;
    audio.join();
    host->suspend();
}

// The state a host saves: every program's values and name.
struct SavedProgram {
    std::vector<float> values;
    std::string name;
};

void checkSavedState(const ValidateContext& context) {
    auto original = instance(context);
    if (!processes(*original)) return;
    AEffect* effect = original->effect();
    std::mt19937 random(context.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<SavedProgram> saved(effect->numPrograms);
    for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
        original->dispatch(effSetProgram, 0, p);
        for (VstInt32 i = 0; i < effect->numParams; ++i) original->setParameter(i, unit(random));
        char name[32];
        std::snprintf(name, sizeof name, "saved %d", p);
        original->dispatch(effSetProgramName, 0, 0, name);
    }
    for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
        original->dispatch(effSetProgram, 0, p);
        for (VstInt32 i = 0; i < effect->numParams; ++i)
            saved[p].values.push_back(original->getParameter(i));
        saved[p].name = original->text(effGetProgramName);
    }
    const VstInt32 current = effect->numPrograms > 1 ? 1 : 0;
    original->dispatch(effSetProgram, 0, current);

    auto restored = instance(context);
    for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
        restored->dispatch(effSetProgram, 0, p);
        for (VstInt32 i = 0; i < effect->numParams; ++i)
            restored->setParameter(i, saved[p].values[i]);
        restored->dispatch(effSetProgramName, 0, 0, const_cast<char*>(saved[p].name.c_str()));
    }
    restored->dispatch(effSetProgram, 0, current);

    original->start(48000.0f, 512);
    restored->start(48000.0f, 512);
    Buffers a(512), b(512);
    for (int block = 0; block < 20; ++block) {
        a.fillInput(random);
        b.data[0] = a.data[0];
        b.data[1] = a.data[1];
        original->processReplacing(a.inputs(), a.outputs(), 512);
        restored->processReplacing(b.inputs(), b.outputs(), 512);
        expect(a.data[2] == b.data[2] && a.data[3] == b.data[3],
               "an instance restored from the saved state sounds different (block " +
                   std::to_string(block) + ")");
    }
}

// Editors opened and closed while audio runs on one thread and parameters change on another.
// On Linux they open in a real X window of ours (on an Xvfb of our own where there is no
// display); where no X server can be had, and on Windows, the parent is null, as for a
// host that has no window to give.
void checkEditors(const ValidateContext& context) {
    auto host = instance(context);
    AEffect* effect = host->effect();
    if (!(effect->flags & effFlagsHasEditor) || !processes(*host)) return;
    void* parent = nullptr;
#ifdef KIV_HOST_X11
    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<ParentWindow> window;
    std::string error;
    if (ensureDisplay(server, error)) window = ParentWindow::open(400, 400, error);
    if (window) parent = window->handle();
#endif
    host->start(44100.0f, 64);
    std::atomic<bool> running{true};
    std::thread audio([&] {
        std::mt19937 random(context.seed + 1);
        Buffers buffers(64);
        buffers.fillInput(random);
        for (VstInt32 block = 0; running; ++block) {
            host->processReplacing(buffers.inputs(), buffers.outputs(), 64 - block % 64);
            host->process(buffers.inputs(), buffers.outputs(), 64);
        }
    });
    std::thread automation([&] {
        std::mt19937 random(context.seed + 2);
        while (running && effect->numParams)
            host->setParameter(static_cast<VstInt32>(random() % effect->numParams),
                               oddFloat(random));
    });
    std::mt19937 random(context.seed + 3);
    for (int round = 0; round < 500; ++round) {
        ERect* rect = nullptr;
        host->dispatch(effEditGetRect, 0, 0, &rect);
        expect(host->dispatch(effEditOpen, 0, 0, parent) == 1,
               "the editor did not open (round " + std::to_string(round) + ")");
        const int idles = static_cast<int>(random() % 4);
        for (int idle = 0; idle < idles; ++idle) {
#ifdef KIV_HOST_X11
            if (window) window->pump();
#endif
            host->dispatch(effEditIdle);
        }
        if (round % 50 == 0 && effect->numPrograms)
            host->dispatch(effSetProgram, 0, static_cast<VstIntPtr>(round % effect->numPrograms));
        host->dispatch(effEditClose);
        if (round % 7 == 0) host->dispatch(effEditIdle);  // idle of a closed editor
    }
    running = false;
    automation.join();
    audio.join();
    host->suspend();
}

struct Check {
    const char* name;
    void (*run)(const ValidateContext&);
};

const Check checks[] = {
    {"100 instances, several alive at once", checkInstances},
    {"no effect for a host of version 0", checkOldHost},
    {"every request, odd indices and values", checkRequests},
    {"documented answers, texts within their buffers", checkDocumentedAnswers},
    {"requests that take records of the host's", checkRecordRequests},
    {"sample rates 8000 to 384000, block sizes 0 to 65536", checkRatesAndBlocks},
    {"in-place processing", checkInPlace},
    {"NaN, infinite, denormal and full-scale input", checkOddInput},
    {"parameters and programs changed during processing", checkConcurrentChanges},
    {"saved state restored into a new instance", checkSavedState},
    {"editors opened and closed 500 times during processing", checkEditors},
};

// Runs one check in a child process; answers whether it passed.
bool runCheck(const Check& check, const ValidateContext& context) {
    std::printf("%-60s ", check.name);
    std::fflush(stdout);
#ifdef _WIN32
    reportCrashesAsFailure();
    check.run(context);
    std::printf("ok\n");
    std::fflush(stdout);
    return true;
#else
    const pid_t child = fork();
    if (child < 0) {
        std::printf("FAILED\n  cannot start the check's process\n");
        return false;
    }
    if (child == 0) {
        check.run(context);
        std::printf("ok\n");
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        std::printf("FAILED\n  the plug-in crashed (signal %d: %s)\n", WTERMSIG(status),
                    strsignal(WTERMSIG(status)));
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != kFailurePrinted)
        std::printf("FAILED\n  the check's process ended with status %d\n", WEXITSTATUS(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

}  // namespace

int validateCommand(const Arguments& arguments) {
    ValidateContext context;
    std::vector<std::string> positional;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--quick") {
            context.quick = true;
        } else if (arguments[i] == "--seed") {
            long long seed;
            if (i + 1 >= arguments.size() || !parseInteger(arguments[i + 1], seed) || seed < 0 ||
                seed > UINT32_MAX)
                return fail("--seed: a whole number from 0 to 4294967295 must follow");
            context.seed = static_cast<unsigned>(seed);
            ++i;
        } else if (arguments[i].rfind("--", 0) == 0) {
            return fail(arguments[i] + ": unknown option");
        } else {
            positional.push_back(arguments[i]);
        }
    }
    if (positional.size() != 1) return fail("validate takes one plug-in library and options");
    context.plugin = positional[0];
    {
        std::string error;
        if (!PluginHost::load(context.plugin, HostSettings(), error)) return fail(error);
    }
    for (const Check& check : checks)
        if (!runCheck(check, context)) return 1;
    std::printf("all checks passed\n");
    return 0;
}
