// What every plug-in answers to a host, checked through the built libraries as a host
// loads them: entry point, record, strings, pins, programs, parameters and processing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "tests/support/run_command.h"
#include "tests/support/test_host.h"

namespace {

// Loads each library listed in allPlugins and checks its answers against the facts recorded there.
// The PluginInterface fixture makes a new instance for each test and keeps the host wrapper and
// the effect record it gave. Most tests send opcodes through dispatch and look at both the answer
// and the buffer, which is filled with a marker beforehand so that stray writes show. The
// processing tests run audio through the instance or through fresh ones made by runBlocks.
struct PluginFacts {
    const char* library;
    const char* uniqueID;
    VstInt32 numParams;
    VstInt32 numPrograms;
    VstInt32 factoryPrograms;  // the first programs, with names of their own
    VstInt32 flags;            // without the editor flag
    const char* effectName;
    const char* product;
};

void PrintTo(const PluginFacts& facts, std::ostream* out) {
    *out << facts.library;
}

const PluginFacts allPlugins[] = {
    {"Kiv_Balvetta", "KvBt", 9, 16, 0, effFlagsHasVu | effFlagsCanReplacing, "Kiv Balvetta",
     "Simple Balvetta"},
    {"Kiv_Spatiora", "KvSp", 6, 32, 29, effFlagsHasVu | effFlagsCanMono | effFlagsCanReplacing,
     "Kiv Spatiora", "Simple Spatiora"},
    {"Kiv_Dualmira", "KvDm", 5, 32, 24, effFlagsCanMono | effFlagsCanReplacing, "Mirvel",
     "Simple Stereo M-S Enhancer"},
    {"Kiv_Lumaphase", "KvLm", 4, 16, 0, effFlagsCanReplacing, "KivLumaphase",
     "Simple Stereo Oscloscope plug-in"},
};

class PluginInterface : public testing::TestWithParam<PluginFacts> {
  protected:
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests can use
    // host and effect without checking them again.
    void SetUp() override {
        host = loadPlugin(GetParam().library);
        ASSERT_TRUE(host);
        effect = host->effect();
    }

    std::string programName() { return host->text(effGetProgramName); }
    void setProgramName(const char* name) {
        // dispatch takes a plain pointer for reading and writing alike, hence the cast; a plug-in
        // that wrote through it would be changing a string literal.
        host->dispatch(effSetProgramName, 0, 0, const_cast<char*>(name));
    }

    std::unique_ptr<PluginHost> host;
    // Belongs to the loaded plug-in and is valid only as long as host is.
    AEffect* effect = nullptr;
};

// Bytes after the first terminator that a request changed in a buffer filled with '#'.
size_t bytesWrittenPastText(const char* buffer, size_t size) {
    // Without a terminator this equals size, the loop below does not run and the result is 0.
    // Callers therefore check the length of the text as well.
    const size_t end = strnlen(buffer, size);
    size_t changed = 0;
    // Each comparison counts as 0 or 1.
    for (size_t i = end + 1; i < size; ++i) changed += buffer[i] != '#';
    return changed;
}

TEST_P(PluginInterface, EntryPointGivesNoEffectToAHostOfVersionZero) {
    HostSettings tooOld;
    tooOld.version = 0;
    std::string error;
    EXPECT_FALSE(PluginHost::load(pluginPath(GetParam().library), tooOld, error));
    // The message separates a plug-in that declined from a library that could not be loaded at
    // all.
    EXPECT_NE(error.find("returned no effect"), std::string::npos) << error;
}

TEST_P(PluginInterface, LibraryExportsOnlyMain) {
    const CommandResult nm =
        runCommand({"/usr/bin/nm", "-D", "--defined-only", pluginPath(GetParam().library)});
    ASSERT_EQ(nm.exitCode, 0) << nm.err;
    std::vector<std::string> symbols;
    std::istringstream lines(nm.out);
    // nm prints an address, a type letter and a name for each defined symbol, so three words make
    // one entry.
    for (std::string address, type, name; lines >> address >> type >> name;)
        symbols.push_back(name);
    // Compares the whole list, so one extra exported symbol fails as surely as a missing main.
    EXPECT_EQ(symbols, std::vector<std::string>{"main"}) << nm.out;
}

TEST_P(PluginInterface, RecordDescribesTheEffect) {
    const PluginFacts& facts = GetParam();
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(fourCharacters(effect->uniqueID), facts.uniqueID);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->numParams, facts.numParams);
    EXPECT_EQ(effect->numPrograms, facts.numPrograms);
    // The editor flag is masked out because the facts leave it out.
    EXPECT_EQ(effect->flags & ~effFlagsHasEditor, facts.flags);
    EXPECT_EQ(effect->processDoubleReplacing, nullptr);
    EXPECT_EQ(effect->object != nullptr, true);
}

TEST_P(PluginInterface, AnswersTheStandardRequests) {
    const PluginFacts& facts = GetParam();
    EXPECT_EQ(host->text(effGetEffectName), facts.effectName);
    EXPECT_EQ(host->text(effGetVendorString), "Kiv");
    EXPECT_EQ(host->text(effGetProductString), facts.product);
    EXPECT_EQ(host->dispatch(effGetVendorVersion), 1);
    EXPECT_EQ(host->dispatch(effGetVstVersion), 2);
    EXPECT_EQ(host->dispatch(effGetPlugCategory), 0);
    EXPECT_EQ(host->dispatch(effGetNumProgramCategories), 1);
    EXPECT_EQ(host->dispatch(effCanBeAutomated, 0), 1);
    EXPECT_EQ(host->dispatch(effKeysRequired), 0);
    EXPECT_EQ(host->dispatch(effIdentify), fourCharacterCode("NvEf"));
    EXPECT_EQ(host->dispatch(effGetVu), 0);
    void* chunk = nullptr;
    // The answer to this request is the size of the chunk in bytes, so 0 says there is none.
    EXPECT_EQ(host->dispatch(effGetChunk, 0, 0, &chunk), 0);
    char text[64] = "0.5";
    EXPECT_EQ(host->dispatch(effString2Parameter, 0, 0, text), 0);
    for (const char* capability :
         {"receiveVstEvents", "plugAsChannelInsert", "sendVstMidiEvent", "bypass", ""})
        EXPECT_EQ(host->dispatch(effCanDo, 0, 0, const_cast<char*>(capability)), 0) << capability;
    // Opcodes this interface version does not know, and later ones hosts send anyway.
    for (VstInt32 opcode : {59, 71, 72, 77, 1000, -1})
        EXPECT_EQ(host->dispatch(opcode, 3, 7, nullptr, 1.0f), 0) << "opcode " << opcode;
}

TEST_P(PluginInterface, PinsAreLabelledStereoPairs) {
    struct PinCase {
        VstInt32 opcode, index;
        bool answer;
        const char* label;
    };
    const PinCase pins[] = {
        {effGetInputProperties, 0, true, "My 1 In"},
        {effGetInputProperties, 1, true, "My 2 In"},
        {effGetOutputProperties, 0, true, "My 1 Out"},
        {effGetOutputProperties, 1, true, "My 2 Out"},
        {effGetInputProperties, 2, false, ""},
        {effGetOutputProperties, -1, false, ""},
    };
    for (const auto& pin : pins) {
        VstPinProperties properties;
        // The marker bytes show which fields a request wrote. The label is emptied so that it
        // reads as "" when the index is refused, and 77 is a value to be found again afterwards.
        std::memset(&properties, '#', sizeof properties);
        properties.label[0] = 0;
        properties.arrangementType = 77;
        EXPECT_EQ(host->dispatch(pin.opcode, pin.index, 0, &properties) != 0, pin.answer)
            << pin.index;
        EXPECT_STREQ(properties.label, pin.label);
        EXPECT_EQ(properties.arrangementType, 77)
            << "fields other than label and flags are the host's";
        EXPECT_EQ(properties.shortLabel[0], '#');
        if (pin.answer) {
            EXPECT_EQ(properties.flags, kVstPinIsActive | kVstPinIsStereo);
        }
    }
}

TEST_P(PluginInterface, ProgramNamesFollowTheInitRule) {
    struct NameCase {
        VstInt32 program;
        const char* name;
        const char* readBack;
    };
    // Only the exact name "Init" gets a number on reading, counted from 1: program 4 reads as
    // "Init 5". Another case or a trailing space makes it an ordinary name. Names keep 23
    // characters, so the last one ends in the middle of "twenty".
    const NameCase names[] = {
        {4, "Init", "Init 5"},
        {2, "Init", "Init 3"},
        {4, "init", "init"},
        {4, "INIT", "INIT"},
        {1, "Init ", "Init "},
        {0, "", ""},
        {3, "a fine program", "a fine program"},
        {3, "exactly twenty-three ch", "exactly twenty-three ch"},
        {3, "a name well beyond twenty-three characters", "a name well beyond twen"},
    };
    for (const auto& c : names) {
        host->dispatch(effSetProgram, 0, c.program);
        setProgramName(c.name);
        EXPECT_EQ(programName(), c.readBack) << c.name;
        // The bank holds the name itself; only the current program's read-back adds a number.
        const std::string stored = std::string(c.name).substr(0, 23);
        // Asked by index, program 4 gives "Init" without the number. The 7 takes the place of the
        // category, which must make no difference.
        EXPECT_EQ(host->text(effGetProgramNameIndexed, c.program, 7), stored);
    }
}

// The programs after the factory ones keep the record's initial name.
TEST_P(PluginInterface, ProgramsAfterTheFactoryOnesAreCalledInit) {
    const PluginFacts& facts = GetParam();
    for (VstInt32 program = 0; program < facts.numPrograms; ++program) {
        const std::string name = host->text(effGetProgramNameIndexed, program);
        if (program < facts.factoryPrograms)
            EXPECT_NE(name, "init") << program;
        else
            EXPECT_EQ(name, "init") << program;
    }
    host->dispatch(effSetProgram, 0, facts.numPrograms - 1);
    // The initial name is in lower case, so the read-back adds no number to it.
    EXPECT_EQ(programName(), "init");
}

TEST_P(PluginInterface, ProgramNameRequestsWriteOnlyTheirText) {
    setProgramName("a name well beyond twenty-three characters");
    // Both requests read program 0, the current one in a new instance, whose name was just cut to
    // 23 characters. With the terminator, 24 of the 256 bytes may change.
    for (VstInt32 opcode : {effGetProgramName, effGetProgramNameIndexed}) {
        char buffer[256];
        std::memset(buffer, '#', sizeof buffer);
        host->dispatch(opcode, 0, 0, buffer);
        EXPECT_EQ(strnlen(buffer, sizeof buffer), 23u);
        EXPECT_EQ(bytesWrittenPastText(buffer, sizeof buffer), 0u);
    }
}

TEST_P(PluginInterface, ProgramNamesByIndexStayInTheBank) {
    const VstInt32 count = GetParam().numPrograms;
    char text[64] = "untouched";
    // The first index past the end; the last valid one is count - 1.
    EXPECT_EQ(host->dispatch(effGetProgramNameIndexed, count, 0, text), 0);
    EXPECT_EQ(host->dispatch(effGetProgramNameIndexed, -1, 0, text), 0);
    EXPECT_STREQ(text, "untouched");
    // Comes after the check of the text because this request does write to it. Program 0 is found
    // although the category 12345 is nonsense.
    EXPECT_EQ(host->dispatch(effGetProgramNameIndexed, 0, 12345, text), 1);
}

TEST_P(PluginInterface, SetProgramDropsIndicesOutsideTheBank) {
    // Not program 0, so that an index wrongly turned into 0 is noticed.
    host->dispatch(effSetProgram, 0, 3);
    // The lower 32 bits of 1 << 40 are all 0. If the index were narrowed before the range check,
    // it would pass as program 0.
    for (VstIntPtr index :
         {static_cast<VstIntPtr>(GetParam().numPrograms), VstIntPtr(-1), VstIntPtr(1) << 40}) {
        host->dispatch(effSetProgram, 0, index);
        EXPECT_EQ(host->dispatch(effGetProgram), 3) << index;
    }
}

TEST_P(PluginInterface, CopyProgramCopiesValuesAndNameOverTheDestination) {
    const PluginFacts& facts = GetParam();
    host->dispatch(effSetProgram, 0, 2);
    setProgramName("copied");
    // Gives each parameter a value of its own, 0.03, 0.04 and so on, so that a copy that mixes up
    // positions fails.
    for (VstInt32 i = 0; i < facts.numParams; ++i) host->setParameter(i, 0.01f * (i + 3));
    EXPECT_EQ(host->dispatch(effCopyProgram, 5), 1);
    EXPECT_EQ(host->dispatch(effCopyProgram, facts.numPrograms - 1), 1) << "the last record";
    EXPECT_EQ(host->dispatch(effCopyProgram, facts.numPrograms), 0);
    EXPECT_EQ(host->dispatch(effCopyProgram, -1), 0);
    EXPECT_EQ(host->dispatch(effGetProgram), 2) << "copying does not change the current program";
    EXPECT_EQ(host->text(effGetProgramNameIndexed, 5), "copied");

    // Parameters are read from the current program, so the copy has to be made current before its
    // values can be compared.
    host->dispatch(effSetProgram, 0, 5);
    for (VstInt32 i = 0; i < facts.numParams; ++i)
        EXPECT_EQ(host->getParameter(i), 0.01f * (i + 3)) << "parameter " << i;
}

TEST_P(PluginInterface, ParametersStoreAnyFloatAsGiven) {
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         -1.0f,
                         2.0f,
                         1e30f,
                         -1e30f,
                         std::numeric_limits<float>::denorm_min(),
                         0.5f};
    for (VstInt32 i = 0; i < GetParam().numParams; ++i) {
        for (float value : odd) {
            host->setParameter(i, value);
            const float stored = host->getParameter(i);
            // Compares the bits, because a NaN is not equal to itself and == would fail on a
            // correctly stored one.
            EXPECT_EQ(std::memcmp(&stored, &value, sizeof value), 0) << "parameter " << i;
            for (VstInt32 opcode : {effGetParamDisplay, effGetParamName, effGetParamLabel}) {
                char buffer[64];
                std::memset(buffer, '#', sizeof buffer);
                host->dispatch(opcode, i, 0, buffer);
                // The display text has to stay within 16 characters even for values such as 1e30,
                // and the next check makes sure nothing lands behind its terminator.
                EXPECT_LE(strnlen(buffer, sizeof buffer), 16u);
                EXPECT_EQ(bytesWrittenPastText(buffer, sizeof buffer), 0u)
                    << "opcode " << opcode << " parameter " << i << " value " << value;
            }
        }
    }
}

TEST_P(PluginInterface, ParameterIndicesOutsideTheRangeAreIgnored) {
    const VstInt32 count = GetParam().numParams;
    std::vector<float> before;
    // Kept so that the end of the test can show that none of the 0.75 values reached a valid
    // parameter.
    for (VstInt32 i = 0; i < count; ++i) before.push_back(host->getParameter(i));
    for (VstInt32 index : {count, -1, 1000, INT32_MIN}) {
        host->setParameter(index, 0.75f);
        // An index outside the range reads as 0, not as the 0.75 that was just sent.
        EXPECT_EQ(host->getParameter(index), 0.0f);
        for (VstInt32 opcode : {effGetParamDisplay, effGetParamName, effGetParamLabel}) {
            char text[16] = "untouched";
            host->dispatch(opcode, index, 0, text);
            EXPECT_STREQ(text, "untouched") << "opcode " << opcode << " index " << index;
        }
    }
    for (VstInt32 i = 0; i < count; ++i) EXPECT_EQ(host->getParameter(i), before[i]);
}

// Runs the same blocks through a fresh instance: separate buffers or in place, replacing
// or accumulating onto output that already holds the input.
std::vector<float> runBlocks(const char* library, bool inPlace, bool accumulate) {
    auto host = loadPlugin(library);
    // An empty result fails the size check in the caller.
    if (!host) return {};
    host->start(44100.0f, 512);
    StereoBuffer signal = testSignal(4096);
    std::vector<float> result;
    for (size_t start = 0; start < 4096; start += 512) {
        StereoBuffer in(512), out(512);
        std::copy_n(signal.left.begin() + start, 512, in.left.begin());
        std::copy_n(signal.right.begin() + start, 512, in.right.begin());
        // In place, the output buffer holds the input before the call. Giving the separate output
        // the same content makes accumulation start from the same values in both cases, so the
        // results can be compared.
        out = in;
        float** inputs = in.channels();
        float** outputs = inPlace ? inputs : out.channels();
        if (accumulate)
            host->process(inputs, outputs, 512);
        else
            host->processReplacing(inputs, outputs, 512);
        // In place, the result has replaced the input, so it is read from there.
        const StereoBuffer& written = inPlace ? in : out;
        // Each block adds 512 left samples and then 512 right ones, which comes to 8192 for the 8
        // blocks.
        result.insert(result.end(), written.left.begin(), written.left.end());
        result.insert(result.end(), written.right.begin(), written.right.end());
    }
    return result;
}

TEST_P(PluginInterface, InPlaceProcessingGivesTheSameOutput) {
    for (bool accumulate : {false, true}) {
        const auto separate = runBlocks(GetParam().library, false, accumulate);
        const auto inPlace = runBlocks(GetParam().library, true, accumulate);
        ASSERT_EQ(separate.size(), 2u * 4096);
        // Compares bits rather than values, so even 0 and -0 count as different.
        EXPECT_EQ(std::memcmp(separate.data(), inPlace.data(), separate.size() * sizeof(float)), 0)
            << (accumulate ? "process" : "processReplacing");
    }
}

TEST_P(PluginInterface, SurvivesAudioThatIsNotFinite) {
    host->start(44100.0f, 64);
    const float values[] = {
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min(), 3.4e38f};
    for (float value : values) {
        StereoBuffer in(64), out(64);
        std::fill(in.left.begin(), in.left.end(), value);
        // Opposite signs make sums and differences of the channels behave differently: infinity
        // plus minus infinity is NaN, while their difference is infinite. With 3.4e38 the sum is 0
        // and the difference overflows a float.
        std::fill(in.right.begin(), in.right.end(), -value);
        host->processReplacing(in.channels(), out.channels(), 64);
        // Accumulates onto what the replacing call has just written, so values that are not finite
        // can be in the output as well as in the input.
        host->process(in.channels(), out.channels(), 64);
    }
    // With no frames there is nothing to read or write, so null buffers must be accepted.
    host->processReplacing(nullptr, nullptr, 0);
    for (VstInt32 i = 0; i < GetParam().numParams; ++i)
        EXPECT_TRUE(std::isfinite(host->getParameter(i))) << "parameter " << i;
}

INSTANTIATE_TEST_SUITE_P(AllPlugins, PluginInterface, testing::ValuesIn(allPlugins),
                         [](const testing::TestParamInfo<PluginFacts>& info) {
                             // The library names consist of letters and underscores, which
                             // googletest accepts as they are.
                             return std::string(info.param.library);
                         });

}  // namespace
