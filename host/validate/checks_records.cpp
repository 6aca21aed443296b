// The check of requests whose value or pointer is a record of the host's own.
#include <cstring>
#include <vector>

#include "host/validate/audio_buffers.h"
#include "host/validate/checks.h"

namespace {

// Records of the interface that kivhost hands over here, laid out as the interface
// defines them.
struct MidiEvent {
    VstInt32 type;  // 1: MIDI
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 noteLength;
    VstInt32 noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};
static_assert(sizeof(MidiEvent) == 32, "a MIDI event is 32 bytes");

struct EventList {
    VstInt32 numEvents;
    VstIntPtr reserved;
    MidiEvent* events[2];
};

// The parameter properties record: three step floats, a 64-byte label, flags, four
// integers, an 8-byte short label, four 16-bit fields, a 24-byte category label and 16
// bytes for the future.
constexpr size_t kParameterPropertiesSize = 152;
constexpr size_t kParameterLabelOffset = 12;

constexpr VstInt32 kSetSpeakerArrangement = 42;
constexpr VstInt32 kGetSpeakerArrangement = 69;

// Parameter properties asked for each parameter, into a record with marked bytes after it.
void parameterProperties(PluginHost& host) {
    AEffect* effect = host.effect();
    for (VstInt32 i = 0; i < effect->numParams; ++i) {
        alignas(16) unsigned char space[kParameterPropertiesSize + 64];
        std::memset(space, 0, kParameterPropertiesSize);
        std::memset(space + kParameterPropertiesSize, '#', 64);
        during(requestName(effGetParameterProperties),
               "parameter " + std::to_string(i) + ", a record of " +
                   std::to_string(kParameterPropertiesSize) + " bytes");
        const VstIntPtr answer = host.dispatch(effGetParameterProperties, i, 0, space);
        if (!untouched(space + kParameterPropertiesSize, 64))
            failCheck("effGetParameterProperties of parameter " + std::to_string(i) +
                      " wrote beyond the record");
        if (answer)
            expect(std::memchr(space + kParameterLabelOffset, 0, 64) != nullptr,
                   "effGetParameterProperties of parameter " + std::to_string(i) +
                       " gave a label without a terminator");
    }
}

// The chunk a plug-in that keeps its state in chunks gives: somewhere, and taken back as
// the host saved it.
void chunks(PluginHost& host, bool always) {
    if (!always && !(host.effect()->flags & effFlagsProgramChunks)) return;
    for (VstInt32 programOnly : {0, 1}) {
        const std::string which = programOnly ? "the program's chunk" : "the bank's chunk";
        void* chunk = nullptr;
        during(requestName(effGetChunk), which);
        const VstIntPtr size = host.dispatch(effGetChunk, programOnly, 0, &chunk);
        expect(size >= 0, "effGetChunk answered a negative size for " + which);
        if (size == 0) continue;
        expect(chunk != nullptr,
               "effGetChunk answered a size of " + std::to_string(size) + " but no chunk");
        const std::vector<unsigned char> copy(static_cast<unsigned char*>(chunk),
                                              static_cast<unsigned char*>(chunk) + size);
        during(requestName(effSetChunk),
               which + " as effGetChunk gave it, " + std::to_string(size) + " bytes");
        host.dispatch(effSetChunk, programOnly, size, const_cast<unsigned char*>(copy.data()));
    }
}

// Notes for a plug-in that takes MIDI events: an empty list, then a note on and its note
// off, each before a block.
void events(PluginHost& host) {
    AEffect* effect = host.effect();
    auto says = [&](const char* text) {
        during(requestName(effCanDo), std::string("\"") + text + "\"");
        return host.dispatch(effCanDo, 0, 0, const_cast<char*>(text)) == 1;
    };
    const bool takesEvents = (effect->flags & effFlagsIsSynth) || says("receiveVstEvents") ||
                             says("receiveVstMidiEvent");
    if (!takesEvents || !canProcess(host)) return;
    startProcessing(host, 44100.0f, 256);
    ChannelBuffers buffers(effect->numInputs, effect->numOutputs, 256);
    std::mt19937 random(1);
    buffers.fillInputs(random);
    MidiEvent notes[2] = {};
    for (MidiEvent& note : notes) {
        note.type = 1;
        note.byteSize = sizeof note;
    }
    const char on[4] = {char(0x90), 60, 100, 0}, off[4] = {char(0x80), 60, 0, 0};
    std::memcpy(notes[0].midiData, on, 4);
    std::memcpy(notes[1].midiData, off, 4);
    notes[1].deltaFrames = 128;
    const struct {
        int count;
        int first;
        const char* what;
    } lists[] = {{0, 0, "an empty event list"},
                 {1, 0, "a note on (60, velocity 100) at frame 0"},
                 {1, 1, "a note off (60) at frame 128"}};
    for (const auto& list : lists) {
        EventList events = {};
        events.numEvents = list.count;
        events.events[0] = &notes[list.first];
        during(requestName(effProcessEvents), list.what);
        host.dispatch(effProcessEvents, 0, 0, &events);
        for (int block = 0; block < 4; ++block)
            processBlock(host, buffers, 256, std::string("after ") + list.what);
    }
    stopProcessing(host);
}

// Requests that hosts do not send as kivhost does here, each given a cleared record larger
// than any the interface defines (so an empty event list, file list or arrangement), with
// counts of 0 and 1.
void clearedRecords(PluginHost& host) {
    AEffect* effect = host.effect();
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
                during(requestName(opcode),
                       "index " + std::to_string(index) +
                           (valueIsRecord ? ", value a cleared record of 1024 bytes"
                                          : ", value " + std::to_string(count)) +
                           ", ptr a cleared record of 1024 bytes");
                host.dispatch(opcode, index, value, record, 0.0f);
            }
        }
    }
}

}  // namespace

void checkRecordRequests(const ValidateContext& context) {
    auto host = instance(context);
    parameterProperties(*host);
    chunks(*host, context.strict);
    events(*host);
    if (context.strict) clearedRecords(*host);
    during("effClose");
}
