// The checks of loading, instances and the dispatcher's requests.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "host/validate/audio_buffers.h"
#include "host/validate/checks.h"

namespace {

// Requests past the end of the interface's first list of names, by number.
enum : VstInt32 {
    // Sent as a pair around effSetProgram by requestsHostsSend. The loop in everyRequestOddValues
    // takes the opcodes one by one up to 80, so there the two come without a selection between
    // them.
    kBeginSetProgram = 67,
    kEndSetProgram = 68,
    kGetSpeakerArrangement = 69,
    kStartProcess = 71,
    kStopProcess = 72,
    kSetProcessPrecision = 77,
    kGetNumMidiInputChannels = 78,
    kGetNumMidiOutputChannels = 79,
};

// The texts hosts ask effCanDo about.
const char* const hostCanDoTexts[] = {"sendVstEvents",
                                      "sendVstMidiEvent",
                                      "receiveVstEvents",
                                      "receiveVstMidiEvent",
                                      "receiveVstTimeInfo",
                                      "offline",
                                      "midiProgramNames",
                                      "bypass",
                                      "plugAsChannelInsert",
                                      "plugAsSend",
                                      "mixDryWet",
                                      "noRealTime",
                                      "multipass",
                                      "metapass",
                                      "1in1out",
                                      "1in2out",
                                      "2in1out",
                                      "2in2out",
                                      "2in4out",
                                      "4in2out",
                                      "4in4out",
                                      "4in8out",
                                      "8in4out",
                                      "8in8out",
                                      "hasCockosExtensions",
                                      "hasCockosNoScrollUI"};

std::string indexValues(VstInt32 index) {
    return "index " + std::to_string(index);
}

// A request that answers a text, into a cleared buffer larger than any a host gives.
void askText(PluginHost& host, VstInt32 opcode, VstInt32 index, const std::string& values) {
    // Cleared first, so a plug-in that writes nothing leaves an empty text. Neither the text nor
    // the answer is judged here; expectTextWithin is the helper that checks lengths and
    // terminators.
    char buffer[1024] = {};
    during(requestName(opcode), values);
    host.dispatch(opcode, index, 0, buffer);
}

// Sends a request that needs no buffer. The ptr argument is null, so this must not be used for a
// request that writes through ptr. The raw answer comes back, and the caller decides whether to
// judge it or drop it.
VstIntPtr askPlain(PluginHost& host, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   float opt = 0.0f) {
    during(requestName(opcode),
           indexValues(index) + ", value " + std::to_string(value) + ", opt " + number(opt));
    return host.dispatch(opcode, index, value, nullptr, opt);
}

// The cast only satisfies the type of the ptr argument: the texts passed are string literals,
// which a plug-in may read but not write. The answer is returned unjudged.
VstIntPtr canDo(PluginHost& host, const char* text) {
    during(requestName(effCanDo), std::string("\"") + text + "\"");
    return host.dispatch(effCanDo, 0, 0, const_cast<char*>(text));
}

// The requests a careful host sends, in the order it sends them, every index in range.
void requestsHostsSend(PluginHost& host) {
    // Apart from the answer about bypass, no answer is looked at: the plug-in has to get through
    // the sequence. The counts are read from the effect record in each loop's condition, so a
    // plug-in that changes them along the way changes the number of rounds.
    AEffect* effect = host.effect();
    // The rate travels in opt and the block size in value, and both are given before anything else
    // is asked.
    askPlain(host, effSetSampleRate, 0, 0, 44100.0f);
    askPlain(host, effSetBlockSize, 0, 512);
    for (VstInt32 opcode : std::initializer_list<VstInt32>{
             effGetVstVersion, effGetPlugCategory, effGetVendorVersion, effGetTailSize,
             effKeysRequired, effGetNumProgramCategories, kGetNumMidiInputChannels,
             kGetNumMidiOutputChannels})
        askPlain(host, opcode);
    for (VstInt32 opcode : {effGetEffectName, effGetVendorString, effGetProductString})
        askText(host, opcode, 0, "a buffer of 1024 bytes");
    for (const char* text : hostCanDoTexts) canDo(host, text);
    if (effect->flags & effFlagsHasVu) askPlain(host, effGetVu);

    for (VstInt32 pin = 0; pin < effect->numInputs; ++pin) {
        // A new zeroed record for each pin, so nothing written for the pin before can show in this
        // one.
        VstPinProperties properties = {};
        during(requestName(effGetInputProperties), indexValues(pin));
        host.dispatch(effGetInputProperties, pin, 0, &properties);
        askPlain(host, effConnectInput, pin, 1);
    }
    for (VstInt32 pin = 0; pin < effect->numOutputs; ++pin) {
        VstPinProperties properties = {};
        during(requestName(effGetOutputProperties), indexValues(pin));
        host.dispatch(effGetOutputProperties, pin, 0, &properties);
        askPlain(host, effConnectOutput, pin, 1);
    }

    // The names are read by index first, before the loop below selects and renames programs.
    for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
        char name[1024] = {};
        during(requestName(effGetProgramNameIndexed), "program " + std::to_string(p));
        host.dispatch(effGetProgramNameIndexed, p, -1, name);
    }
    for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
        const std::string which = "program " + std::to_string(p);
        during(requestName(kBeginSetProgram) + ", " + requestName(effSetProgram) + ", " +
                   requestName(kEndSetProgram),
               which);
        // The selection stands between its begin and end requests. The name is read and changed
        // only afterwards, because effGetProgramName and effSetProgramName carry no index and act
        // on the current program.
        host.dispatch(kBeginSetProgram);
        host.dispatch(effSetProgram, 0, p);
        host.dispatch(kEndSetProgram);
        askPlain(host, effGetProgram);
        askText(host, effGetProgramName, 0, which);
        char name[kVstMaxProgNameLen];
        // snprintf cuts the name to the array and ends it with a zero, so a long number cannot run
        // past kVstMaxProgNameLen. Program 12 is renamed "Renamed 12", 10 characters and the
        // terminator.
        std::snprintf(name, sizeof name, "Renamed %d", p);
        during(requestName(effSetProgramName), which + ", \"" + name + "\"");
        host.dispatch(effSetProgramName, 0, 0, name);
    }
    // The loop above ends with the last program selected, so program 0 is asked for again before
    // the parameters are. A plug-in without programs gets no selection.
    if (effect->numPrograms > 0) host.dispatch(effSetProgram, 0, 0);

    for (VstInt32 i = 0; i < effect->numParams; ++i) {
        const std::string which = "parameter " + std::to_string(i);
        for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay})
            askText(host, opcode, i, which);
        askPlain(host, effCanBeAutomated, i);
        // Text typed into a host's parameter field: the display text the plug-in gave.
        char display[1024] = {};
        // askText dropped its buffer, so the display text is asked for again, into one that can be
        // sent back.
        host.dispatch(effGetParamDisplay, i, 0, display);
        // The text is next read as a C string. Without this zero, a plug-in that filled all 1024
        // bytes would make that read run past the array.
        display[sizeof display - 1] = 0;
        during(requestName(effString2Parameter), which + ", \"" + display + "\"");
        host.dispatch(effString2Parameter, i, 0, display);
    }

    // Only a plain yes counts; with 0 or -1 the bypass requests are left out. Bypass is switched
    // on and then off again, so the start and stop below are asked for with it off.
    if (canDo(host, "bypass") == 1) {
        askPlain(host, effSetBypass, 0, 1);
        askPlain(host, effSetBypass, 0, 0);
    }
    askPlain(host, kSetProcessPrecision, 0, 0);  // 32-bit samples
    // The calls nest: processing starts after the plug-in is switched on and stops before it is
    // switched off. No audio is processed in between, only effIdle is sent.
    askPlain(host, effMainsChanged, 0, 1);
    askPlain(host, kStartProcess);
    askPlain(host, effIdle);
    askPlain(host, kStopProcess);
    askPlain(host, effMainsChanged, 0, 0);
}

// Every request the interface defines but those that end the instance or take records,
// with indices in and out of range and odd values.
void everyRequestOddValues(PluginHost& host, const ValidateContext& context) {
    AEffect* effect = host.effect();
    // One generator serves the whole run and is seeded from the context, so the same seed and the
    // same counts give the same opt values in the same order.
    std::mt19937 random(context.seed);
    // The counts are tried on both sides of the boundary: with 10 parameters, 9 is the last valid
    // index and 10 the first invalid one. Some requests take the index as a parameter and some as
    // a program, so the same mix goes to all that are sent.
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
    // With 64-bit pointers large is 2 to the power 40, whose low 32 bits are 0, so a plug-in that
    // cuts the value to 32 bits sees 0. Nine indices and six values make 54 calls for an opcode.
    const VstIntPtr values[] = {0, 1, -1, 7, effect->numPrograms, large};
    for (VstInt32 opcode = effOpen + 1; opcode <= 80; ++opcode) {
        // These are passed over because the loop has only a text buffer to offer as ptr. A request
        // that expects a record, a window or a place for a pointer would misread it, and effClose
        // would end the instance under the loop. An opcode that takes a record must be added here
        // if the range grows.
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
                // The marks are followed by a short valid text, so requests that read ptr find a C
                // string and requests that write find room. The 16 letters of receiveVstEvents put
                // the terminator at byte 16 before the call is made.
                std::memset(buffer, '#', sizeof buffer);
                std::snprintf(buffer, sizeof buffer, "%s", "receiveVstEvents");
                const float opt = oddFloat(random);
                during(requestName(opcode), indexValues(index) + ", value " +
                                                std::to_string(value) + ", opt " + number(opt) +
                                                ", ptr a buffer of 1024 bytes holding "
                                                "\"receiveVstEvents\"");
                host.dispatch(opcode, index, value, buffer, opt);
                // An untouched buffer passes by its terminator at byte 16. The check fails when
                // the plug-in wrote over that byte and left no zero among the first 256. The
                // answer to the request is not judged.
                expect(std::memchr(buffer, 0, 256) != nullptr,
                       requestName(opcode) + " left no terminator in 256 bytes");
            }
        }
        // The loop itself sends effSetSampleRate with odd opt values and effSetBlockSize with
        // values such as -1. Ordinary settings are put back after each opcode, so the next one
        // does not run on what the last one left.
        during(requestName(effSetSampleRate) + ", " + requestName(effSetBlockSize),
               "44100 Hz, 512 frames");
        host.dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
        host.dispatch(effSetBlockSize, 0, 512);
    }
    during(requestName(effGetProgram), "after the odd requests");
    const VstIntPtr program = host.dispatch(effGetProgram);
    // With 8 programs, 0 to 7 pass. The max lets a plug-in without programs pass with 0 and
    // nothing else. effSetProgram was among the odd requests, with values outside the bank, so
    // this shows whether one of those was taken.
    expect(program >= 0 && program < std::max(effect->numPrograms, 1),
           "the current program is " + std::to_string(program) +
               ", outside the bank, after odd requests");
    // There are two ways to pass: an answer of 0 to the request with a null ptr, or an empty text
    // when it is asked for with a buffer. After a 0 the second request is not sent.
    for (VstInt32 index : {effect->numPrograms, -1}) {
        during(requestName(effGetProgramNameIndexed), indexValues(index));
        expect(host.dispatch(effGetProgramNameIndexed, index, 0, nullptr) == 0 ||
                   host.text(effGetProgramNameIndexed, index).empty(),
               "a program name was given for index " + std::to_string(index));
    }
    // Left unfilled because its content is not read afterwards. numInputs is the first index past
    // the end, and only the answer, which must be 0, is judged.
    VstPinProperties pin;
    during(requestName(effGetInputProperties), indexValues(effect->numInputs));
    expect(host.dispatch(effGetInputProperties, effect->numInputs, 0, &pin) == 0,
           "properties were given for an input beyond the last");
}

// A text request into a buffer marked throughout: the text must end within limit bytes and
// nothing beyond them may be written. A request that writes nothing passes.
void expectTextWithin(PluginHost& host, VstInt32 opcode, VstInt32 index, size_t limit,
                      const std::string& values) {
    // The buffer is far larger than limit, so an overlong text lands in marked bytes of the host's
    // own instead of in other memory. limit must stay below 1024.
    char buffer[1024];
    std::memset(buffer, '#', sizeof buffer);
    during(requestName(opcode), values + ", a buffer of " + std::to_string(limit) + " bytes");
    host.dispatch(opcode, index, 0, buffer);
    // With a limit of 32, bytes 32 to 1023 must still hold their marks. This is judged before the
    // terminator, so a text that is too long is reported as an overrun.
    if (!untouched(buffer + limit, sizeof buffer - limit))
        failCheck(requestName(opcode) + " wrote beyond its " + std::to_string(limit) + " bytes");
    bool written = false;
    // One changed byte within the limit counts as written, and then a zero is needed there. The
    // text "Gain" changes bytes 0 to 4 and passes by the zero at byte 4.
    for (size_t i = 0; i < limit; ++i) written = written || buffer[i] != '#';
    expect(!written || std::memchr(buffer, 0, limit) != nullptr,
           requestName(opcode) + " gave no terminator within " + std::to_string(limit) + " bytes");
}

// Parameter texts are documented as 8 characters, but hosts give more and plug-ins use it;
// beyond this no host's buffer can be trusted.
constexpr size_t kParameterTextLimit = 32;

// Number of plug-in categories the interface defines (unknown, effect, ..., generator).
constexpr VstIntPtr kPlugCategories = 12;

}  // namespace

void checkLoad(const ValidateContext& context) {
    during("loading the library, its entry point (VSTPluginMain or main), then effOpen",
           context.plugin);
    auto host = instance(context);
    AEffect* effect = host->effect();
    // A negative count would make the loops over pins, programs and parameters in the other checks
    // end without a single round, so it is judged here.
    expect(effect->numInputs >= 0 && effect->numOutputs >= 0 && effect->numParams >= 0 &&
               effect->numPrograms >= 0,
           "a negative count in the effect record: " + std::to_string(effect->numInputs) +
               " inputs, " + std::to_string(effect->numOutputs) + " outputs, " +
               std::to_string(effect->numParams) + " parameters, " +
               std::to_string(effect->numPrograms) + " programs");
    during("effClose, then closing the library");
    // Let go explicitly, so the closing named above happens at this point. effect belongs to the
    // instance and must not be used after this.
    host.reset();
}

void checkInstances(const ValidateContext& context) {
    std::vector<std::unique_ptr<PluginHost>> alive;
    for (int made = 0; made < 100; ++made) {
        during("the entry point, then effOpen", "instance " + std::to_string(made + 1) +
                                                    " of 100, " + std::to_string(alive.size()) +
                                                    " others alive");
        alive.push_back(instance(context));
        // At seven alive the five oldest go and the two newest stay, so instances are made and
        // closed while others live. That happens after the 7th, the 12th and so on up to the 97th.
        // The last three join the two that are left, and those five close when the vector goes out
        // of scope.
        if (alive.size() == 7) {
            during("effClose", "5 of 7 instances alive");
            alive.erase(alive.begin(), alive.begin() + 5);
        }
    }
    during("effClose", "the last instances");
}

void checkOldHost(const ValidateContext& context) {
    HostSettings old;
    old.version = 0;
    std::string error;
    during("the entry point", "a host that answers 0 to audioMasterVersion");
    // An empty result from load is what passes here, so the error text it may give is not
    // reported.
    expect(!PluginHost::load(context.plugin, old, error),
           "main made an effect for a host that answered 0 to the version request");
}

void checkRequests(const ValidateContext& context) {
    auto host = instance(context);
    // Both sequences use one instance, so at the strict level the odd requests meet a plug-in that
    // has already had its programs selected and renamed and been started and stopped.
    requestsHostsSend(*host);
    if (context.strict) everyRequestOddValues(*host, context);
    // The instance closes when host goes out of scope, right after this line, which is why the
    // name is set last.
    during("effClose");
}

void checkDocumentedAnswers(const ValidateContext& context) {
    auto host = instance(context);
    AEffect* effect = host->effect();
    std::mt19937 random(context.seed);

    // An answer of 2400 passes, and so does a bare 2; 1000 and 3000 do not.
    const VstIntPtr version = askPlain(*host, effGetVstVersion);
    // 0 is the answer of a plug-in of VST 1, which knows no such request; hosts take it
    // so. The strict level wants the version of the interface the plug-in uses.
    expect(version == 2 || (version >= 2000 && version < 3000) || (version == 0 && !context.strict),
           "effGetVstVersion answered " + std::to_string(version) + ", not a VST 2 version");
    const VstIntPtr category = askPlain(*host, effGetPlugCategory);
    // The categories count from 0, so 11 passes and 12 fails.
    expect(category >= 0 && category < kPlugCategories,
           "effGetPlugCategory answered " + std::to_string(category));
    expect(askPlain(*host, effGetTailSize) >= 0, "effGetTailSize answered a negative size");
    const VstIntPtr keys = askPlain(*host, effKeysRequired);
    expect(keys == 0 || keys == 1, "effKeysRequired answered " + std::to_string(keys));
    for (const char* text : {"receiveVstEvents", "plugAsChannelInsert", "bypass", "", "#?%"}) {
        const VstIntPtr answer = canDo(*host, text);
        // 1 is a yes, -1 a no and 0 a "don't know". A text no plug-in is expected to know, such as
        // "#?%", must still get one of these three.
        expect(answer >= -1 && answer <= 1,
               std::string("effCanDo \"") + text + "\" answered " + std::to_string(answer));
    }

    expectTextWithin(*host, effGetEffectName, 0, kVstMaxEffectNameLen, "");
    expectTextWithin(*host, effGetVendorString, 0, kVstMaxVendorStrLen, "");
    expectTextWithin(*host, effGetProductString, 0, kVstMaxProductStrLen, "");

    // Every program: selected, it is the current one, and its names fit.
    for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
        const std::string which = "program " + std::to_string(p);
        during(requestName(effSetProgram) + ", then " + requestName(effGetProgram), which);
        host->dispatch(effSetProgram, 0, p);
        const VstIntPtr current = host->dispatch(effGetProgram);
        expect(current == p, "effGetProgram answered " + std::to_string(current) +
                                 " after program " + std::to_string(p) + " was selected");
        // This request has no index and reads the program just selected, so it must follow the
        // selection. The indexed one below is given p itself.
        expectTextWithin(*host, effGetProgramName, 0, kVstMaxProgNameLen, which);
        expectTextWithin(*host, effGetProgramNameIndexed, p, kVstMaxProgNameLen, which);
    }
    if (context.strict && effect->numPrograms > 0) {
        // The last program is made current first, so a change can be seen. With 8 programs,
        // program 7 must still be current after 8 and -1 were asked for; a plug-in that turns -1
        // into program 0 fails.
        host->dispatch(effSetProgram, 0, effect->numPrograms - 1);
        for (VstIntPtr outside : {VstIntPtr(effect->numPrograms), VstIntPtr(-1), VstIntPtr(1000)}) {
            during(requestName(effSetProgram),
                   "program " + std::to_string(outside) + ", outside the bank");
            host->dispatch(effSetProgram, 0, outside);
            expect(host->dispatch(effGetProgram) == effect->numPrograms - 1,
                   "effSetProgram " + std::to_string(outside) + " left the bank");
        }
    }

    // Every parameter's texts fit, at either end, the middle and values between (at the
    // strict level odd values too); its answer to effCanBeAutomated is a yes or a no.
    for (VstInt32 i = 0; i < effect->numParams; ++i) {
        // Round 0 sets 0.0, round 1 sets 1.0 and the other six draw a value. The display text can
        // depend on the value, so the texts are checked again in each round.
        for (int round = 0; round < 8; ++round) {
            const float value = round == 0       ? 0.0f
                                : round == 1     ? 1.0f
                                : context.strict ? oddFloat(random)
                                                 : laneValue(random);
            const std::string which = "parameter " + std::to_string(i) + " at " + number(value);
            during("setParameter", which);
            host->setParameter(i, value);
            expectTextWithin(*host, effGetParamName, i, kParameterTextLimit, which);
            expectTextWithin(*host, effGetParamLabel, i, kParameterTextLimit, which);
            expectTextWithin(*host, effGetParamDisplay, i, kParameterTextLimit, which);
            const VstIntPtr automatable = askPlain(*host, effCanBeAutomated, i);
            expect(automatable == 0 || automatable == 1, "effCanBeAutomated of parameter " +
                                                             std::to_string(i) + " answered " +
                                                             std::to_string(automatable));
        }
    }
    if (context.strict) {
        for (VstInt32 outside : {-1, effect->numParams, INT32_MAX, INT32_MIN}) {
            during("setParameter, then getParameter",
                   "parameter " + std::to_string(outside) + ", outside the parameters");
            // Neither call is judged and the value read is dropped: the plug-in only has to
            // survive an index on either side of its range.
            host->setParameter(outside, 0.5f);
            host->getParameter(outside);
        }
    }

    // Pin properties: a record of the host's own, with marked bytes after it that must stay.
    for (VstInt32 opcode : {effGetInputProperties, effGetOutputProperties}) {
        const VstInt32 pins =
            opcode == effGetInputProperties ? effect->numInputs : effect->numOutputs;
        std::vector<VstInt32> indices;
        // The test against pins drops indices that do not exist. With 6 pins 0, 1 and 5 stay, with
        // one pin 0 stays twice, and with none the list is empty.
        for (VstInt32 index : {0, 1, pins - 1}) {
            if (index >= 0 && index < pins) indices.push_back(index);
        }
        if (context.strict) indices.insert(indices.end(), {pins, pins + 1, -1});
        for (VstInt32 index : indices) {
            unsigned char space[sizeof(VstPinProperties) + 64];
            // The record is marked as well as the 64 bytes behind it. A plug-in that answers yes
            // but writes no label therefore leaves no terminator there and fails below.
            std::memset(space, '#', sizeof space);
            VstPinProperties* pin = reinterpret_cast<VstPinProperties*>(space);
            during(requestName(opcode), indexValues(index) + ", a record of " +
                                            std::to_string(sizeof(VstPinProperties)) + " bytes");
            const VstIntPtr answer = host->dispatch(opcode, index, 0, pin);
            const std::string which = requestName(opcode) + " of " +
                                      (opcode == effGetInputProperties ? "input " : "output ") +
                                      std::to_string(index);
            if (!untouched(space + sizeof(VstPinProperties),
                           sizeof space - sizeof(VstPinProperties)))
                failCheck(which + " wrote beyond the record");
            // For an index outside the range only the bytes behind the record are judged; answer
            // and label count for existing pins alone.
            if (index < 0 || index >= pins) continue;
            if (answer)
                expect(std::memchr(pin->label, 0, sizeof pin->label) != nullptr,
                       which + " gave a label without a terminator");
        }
    }

    // The editor's rectangle, where there is a window system for the editor: hosts ask for
    // it before they open the editor, to size its window.
    if ((effect->flags & effFlagsHasEditor) && context.display) {
        // The plug-in points this at a rectangle of its own, which is read here and not freed.
        // Starting from null shows when none was given.
        ERect* rect = nullptr;
        during(requestName(effEditGetRect), "before the editor is opened");
        host->dispatch(effEditGetRect, 0, 0, &rect);
        // Both differences must be above 0: left 0, right 400, top 0, bottom 300 passes, while
        // right equal to left fails.
        if (rect)
            expect(rect->right > rect->left && rect->bottom > rect->top,
                   "the editor rectangle has no area: top " + std::to_string(rect->top) +
                       ", left " + std::to_string(rect->left) + ", bottom " +
                       std::to_string(rect->bottom) + ", right " + std::to_string(rect->right));
        else
            expect(!context.strict, "an effect with an editor gave no editor rectangle");
    }
    during("effClose");
}
