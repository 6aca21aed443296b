// The CLAP files through the calls a CLAP host makes, against the VST 2 libraries of the
// same plug-ins: what the factory describes, the parameters with their values and texts,
// the programs as presets, parameter events in a block, the saved state, and every call
// made out of place refused without harm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include "clap/clap_gui.h"
#include "clap/clap_latency.h"
#include "clap/clap_posix_fd_support.h"
#include "clap/clap_preset_discovery.h"
#include "clap/clap_timer_support.h"
#include "tests/clap/clap_test_support.h"
#include "tests/support/test_host.h"

namespace {

// The cast is unchecked, so Table must be the struct that the CLAP headers pair with this id. A
// plug-in without the extension gives null here, which is why callers assert on the result before
// calling through it.
template <class Table>
const Table* extensionOf(const clap_plugin* plugin, const char* id) {
    return static_cast<const Table*>(plugin->get_extension(plugin, id));
}

// The parameter is a library's bare name, such as Kiv_Spatiora. The same name picks the VST 2
// library and the CLAP file, so both sides of a comparison come from one plug-in.
class EveryPlugin : public testing::TestWithParam<const char*> {};

// Library names go to GoogleTest unchanged. It takes letters, digits and underscores in a
// parameter's name, so a library name with a space or hyphen would need converting first.
std::string nameOf(const testing::TestParamInfo<const char*>& info) {
    return info.param;
}

TEST_P(EveryPlugin, TheFactoryDescribesItAsItsVst2LibraryReportsItself) {
    auto vst2 = loadPlugin(GetParam());
    // Opened bare and not through loadClap, because the test has to ask for the factory before
    // init has run.
    ClapFile file(GetParam());
    ASSERT_TRUE(vst2 && file.entry);
    EXPECT_EQ(file.entry->clap_version.major, 1u);
    EXPECT_EQ(file.entry->get_factory(CLAP_PLUGIN_FACTORY_ID), nullptr) << "before init";
    ASSERT_TRUE(file.entry->init(clapPath(GetParam()).c_str()));
    // Set by hand and after the assert, since the test itself made the init call and the flag must
    // not claim an init that failed.
    file.initialised = true;
    auto* factory =
        static_cast<const clap_plugin_factory*>(file.entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
    ASSERT_TRUE(factory);
    EXPECT_EQ(file.entry->get_factory("clap.plugin-factory.unknown"), nullptr);
    EXPECT_EQ(file.entry->get_factory(nullptr), nullptr);
    ASSERT_EQ(factory->get_plugin_count(factory), 1u);
    // The count is 1, so index 1 is the first one out of range and must give null.
    EXPECT_EQ(factory->get_plugin_descriptor(factory, 1), nullptr);
    const clap_plugin_descriptor* descriptor = factory->get_plugin_descriptor(factory, 0);
    ASSERT_TRUE(descriptor);
    // Dropping the four characters of "Kiv_" and lowering the rest turns Kiv_Balvetta into
    // balvetta, so the id must be kiv-quartelo.balvetta. A library without that prefix would break
    // this.
    std::string shortName = std::string(GetParam()).substr(4);
    for (char& c : shortName) c = static_cast<char>(std::tolower(c));
    EXPECT_EQ(std::string(descriptor->id), "kiv-quartelo." + shortName);
    EXPECT_EQ(std::string(descriptor->name), vst2->text(effGetEffectName));
    EXPECT_EQ(std::string(descriptor->vendor), vst2->text(effGetVendorString));
    // VST 2 reports its version as an integer and CLAP as text, so a version of 1 must read "1",
    // with no dots or padding.
    EXPECT_EQ(std::string(descriptor->version),
              std::to_string(vst2->dispatch(effGetVendorVersion)));
    std::vector<std::string> features;
    // The feature list has no count; a null pointer ends it. The order matters as well, since the
    // vectors are compared element by element.
    for (const char* const* f = descriptor->features; *f; ++f) features.push_back(*f);
    const char* kind = std::string(GetParam()) == "Kiv_Lumaphase" ? "analyzer" : "utility";
    EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", kind, "stereo"}));
    // A second init is counted, not done again; the factory stays until the last deinit.
    EXPECT_TRUE(file.entry->init(clapPath(GetParam()).c_str()));
    // Two inits have been made, so this leaves one outstanding and the very same factory pointer
    // must still be handed out.
    file.entry->deinit();
    EXPECT_EQ(file.entry->get_factory(CLAP_PLUGIN_FACTORY_ID), factory);
}

// Both instances are moved through the same programs side by side, and the VST 2 one serves as the
// reference for names, values and texts.
TEST_P(EveryPlugin, ItsParametersAreTheVst2OnesWithTheirValuesAndTexts) {
    auto vst2 = loadPlugin(GetParam());
    auto clap = loadClap(GetParam());
    ASSERT_TRUE(vst2 && clap);
    const clap_plugin* plugin = clap->plugin();
    const auto* params = extensionOf<clap_plugin_params>(plugin, CLAP_EXT_PARAMS);
    ASSERT_TRUE(params);
    const int count = vst2->effect()->numParams;
    ASSERT_EQ(params->count(plugin), static_cast<uint32_t>(count));
    // Here -1 means the state just after loading, with no program chosen. Program 3 then repeats
    // the checks with other values, so the plug-in cannot pass by answering with its defaults.
    for (int program : {-1, 3}) {
        if (program >= 0) {
            vst2->dispatch(effSetProgram, 0, program);
            clap->setProgram(program);
        }
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE("program " + std::to_string(program) + " parameter " + std::to_string(i));
            clap_param_info info;
            ASSERT_TRUE(params->get_info(plugin, static_cast<uint32_t>(i), &info));
            EXPECT_EQ(info.id, static_cast<clap_id>(i));
            EXPECT_EQ(std::string(info.name), vst2->text(effGetParamName, i));
            // The sixth parameter of Kiv_Spatiora is the one stepped parameter in the pack: it
            // runs from 0 to 2, while the others run from 0 to 1.
            const bool mode = std::string(GetParam()) == "Kiv_Spatiora" && i == 5;
            EXPECT_EQ(info.min_value, 0.0);
            EXPECT_EQ(info.max_value, mode ? 2.0 : 1.0);
            EXPECT_EQ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, mode);
            EXPECT_TRUE(info.flags & CLAP_PARAM_IS_AUTOMATABLE);
            double value = -1.0;
            ASSERT_TRUE(params->get_value(plugin, info.id, &value));
            // Compared without tolerance: widening a float to double is exact, so any difference
            // means the two plug-ins hold different values.
            EXPECT_EQ(value, static_cast<double>(vst2->getParameter(i)));
            // Checked in the first round alone, because choosing a program may move the current
            // value away from the default.
            if (program < 0) {
                EXPECT_EQ(info.default_value, value);
            }

            // The text of a value is the VST 2 display and label of that value.
            // A stepped parameter's values are its steps.
            for (double shown :
                 {0.0, mode ? 1.0 : 0.3, static_cast<double>(vst2->getParameter(i))}) {
                char text[256];
                ASSERT_TRUE(params->value_to_text(plugin, info.id, shown, text, sizeof text));
                // The VST 2 display call formats the current value and takes no other, so the
                // value is set, its texts are read and the old one is put back. The CLAP call
                // takes the value as an argument and needs none of this.
                const float before = vst2->getParameter(i);
                vst2->setParameter(i, static_cast<float>(shown));
                std::string expected = vst2->text(effGetParamDisplay, i);
                std::string label = vst2->text(effGetParamLabel, i);
                vst2->setParameter(i, before);
                // Strips spaces at both ends. For a text of spaces alone the first erase empties
                // it, and the second then gets npos + 1, which wraps to 0 and is valid on an empty
                // string.
                auto trim = [](std::string s) {
                    s.erase(0, s.find_first_not_of(' '));
                    s.erase(s.find_last_not_of(' ') + 1);
                    return s;
                };
                expected = trim(expected), label = trim(label);
                // A display of "50" with a label of "%" is expected as "50 %". With an empty label
                // nothing is added, so no trailing space is expected either.
                if (!label.empty()) expected += " " + label;
                EXPECT_EQ(std::string(text), expected);
                // And that text reads back as a value of the same text.
                double back = -1.0;
                // The number read back is not compared with the one shown, since a text holds a
                // limited number of digits. What must hold is that formatting it again gives the
                // same text.
                ASSERT_TRUE(params->text_to_value(plugin, info.id, text, &back)) << text;
                char again[256];
                ASSERT_TRUE(params->value_to_text(plugin, info.id, back, again, sizeof again));
                EXPECT_STREQ(again, text);
            }
            // Asking for texts changes nothing.
            double after;
            // The value_to_text and text_to_value calls above must work without touching the
            // instance, so the value read before them has to be there still.
            params->get_value(plugin, info.id, &after);
            EXPECT_EQ(after, value);
        }
    }
    // Four bytes hold three characters and the terminator. A text that is longer has to be
    // refused, not cut short and reported as a success.
    char small[4];
    EXPECT_FALSE(params->value_to_text(plugin, 0, 0.5, small, sizeof small)) << "does not fit";
    double value;
    EXPECT_FALSE(params->text_to_value(plugin, 0, "loud", &value));
    EXPECT_FALSE(params->text_to_value(plugin, 0, "", &value));
    // Ids run from 0 to count - 1, so count is the first id and the first index that must be
    // refused.
    EXPECT_FALSE(params->get_value(plugin, static_cast<clap_id>(count), &value));
    clap_param_info info;
    EXPECT_FALSE(params->get_info(plugin, static_cast<uint32_t>(count), &info));
}

TEST_P(EveryPlugin, ItsProgramsArePresetsInsideThePluginThatLoadAsTheVst2Programs) {
    auto vst2 = loadPlugin(GetParam());
    auto clap = loadClap(GetParam());
    ASSERT_TRUE(vst2 && clap);
    ASSERT_EQ(clap->programCount(), vst2->effect()->numPrograms);
    for (int p = 0; p < clap->programCount(); ++p)
        EXPECT_EQ(clap->programName(p), vst2->text(effGetProgramNameIndexed, p, -1)) << p;
    // The last program is used so that an index off by one at the end of the bank shows up.
    const int last = clap->programCount() - 1;
    vst2->dispatch(effSetProgram, 0, last);
    // Read before the change, so that the check counts the rescans of this one load and would also
    // catch a second, needless one.
    const int rescans = clap->valueRescans();
    clap->setProgram(last);
    EXPECT_EQ(clap->valueRescans(), rescans + 1) << "the host is told the values changed";
    for (int i = 0; i < clap->parameterCount(); ++i)
        EXPECT_EQ(clap->parameter(i), vst2->getParameter(i)) << i;

    const clap_plugin* plugin = clap->plugin();
    const auto* load = extensionOf<clap_plugin_preset_load>(plugin, CLAP_EXT_PRESET_LOAD);
    ASSERT_TRUE(load);
    // The older id of the extension must lead to the same table, so hosts that ask by either id
    // get the same behaviour.
    EXPECT_EQ(load, extensionOf<clap_plugin_preset_load>(plugin, CLAP_EXT_PRESET_LOAD_COMPAT));
    // Programs count from 0, so the count itself is the first key out of range: with 32 programs
    // the last key is "31" and this is "32".
    const std::string beyond = std::to_string(clap->programCount());
    // A key must be the plain decimal number of a program. A lenient parser would read "01" and
    // "1x" as 1, so both are here. The last two have a good key and fail on the location: a preset
    // inside the plug-in has no path, and a file is not a kind it loads.
    const struct {
        uint32_t kind;
        const char* location;
        const char* key;
    } refused[] = {
        {CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, beyond.c_str()},
        {CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "-1"},
        {CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "01"},
        {CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "1x"},
        {CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, ""},
        {CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr},
        {CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, "/tmp/preset", "1"},
        {CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp/preset", "1"},
    };
    for (const auto& c : refused) {
        // Taken anew for each case, so every refusal has to be reported exactly once.
        const size_t errors = clap->presetErrors().size();
        EXPECT_FALSE(load->from_location(plugin, c.kind, c.location, c.key))
            << (c.key ? c.key : "(null)");
        EXPECT_EQ(clap->presetErrors().size(), errors + 1) << "reported to the host";
    }
    // The VST 2 instance still stands at the last program, so a refused load that had changed
    // anything would show as a difference.
    for (int i = 0; i < clap->parameterCount(); ++i)
        EXPECT_EQ(clap->parameter(i), vst2->getParameter(i)) << "unchanged " << i;
}

// The state of one instance, with a program and settings, loaded into another.
TEST_P(EveryPlugin, ItsStateLoadsIntoAnotherInstanceAndDamagedStatesAreRefused) {
    auto source = loadClap(GetParam());
    auto target = loadClap(GetParam());
    ASSERT_TRUE(source && target);
    source->setProgram(2);
    // 0.8125 is 13/16, which a float holds exactly, so it can be compared for equality after the
    // trip through the state.
    source->setParameter(0, 0.8125f);
    const auto* state = extensionOf<clap_plugin_state>(source->plugin(), CLAP_EXT_STATE);
    ASSERT_TRUE(state);
    ByteStream saved;
    // At seven bytes a call, a state of more than 24 bytes needs at least four writes, so save has
    // to carry on from where each short write ended.
    saved.step = 7;  // a host that takes few bytes a call
    ASSERT_TRUE(state->save(source->plugin(), &saved.out));
    // The damaged copies below change bytes up to 24 + 3, the last byte of the first value, so the
    // state must be longer than the 24 bytes before the values.
    ASSERT_GT(saved.bytes.size(), 24u);

    // A write that fails partway must make the whole save fail, even though earlier writes went
    // through.
    ByteStream failing;
    failing.step = 7;
    failing.failAt = 2;
    EXPECT_FALSE(state->save(source->plugin(), &failing.out));

    // The target's values before any load. Each refused state is checked against them, so load has
    // to validate everything before it applies anything.
    std::vector<float> before;
    for (int i = 0; i < target->parameterCount(); ++i) before.push_back(target->parameter(i));
    // The stream is taken by value, so each load works on its own copy. The table came from the
    // source instance, but it serves the target as well, since each call names its plug-in.
    auto refusedWith = [&](ByteStream stream, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(state->load(target->plugin(), &stream.in));
        for (int i = 0; i < target->parameterCount(); ++i)
            EXPECT_EQ(target->parameter(i), before[i]) << "unchanged " << i;
    };
    // Copies the saved bytes and changes one of them, leaving the saved state whole for the cases
    // after it and for the good load at the end.
    auto changed = [&](size_t at, uint8_t byte) {
        ByteStream stream;
        stream.bytes = saved.bytes;
        stream.bytes[at] = byte;
        return stream;
    };
    ByteStream empty;
    refusedWith(empty, "empty");
    ByteStream cut;
    // The length must match exactly: one byte too few is refused, and so is one too many in the
    // next case, even though all the values are there.
    cut.bytes.assign(saved.bytes.begin(), saved.bytes.end() - 1);
    refusedWith(cut, "one byte short");
    ByteStream longer;
    longer.bytes = saved.bytes;
    longer.bytes.push_back(0);
    refusedWith(longer, "one byte more");
    refusedWith(changed(0, 'X'), "another magic");
    refusedWith(changed(4, 2), "a later version");
    refusedWith(changed(8, 0), "another plug-in's");
    refusedWith(changed(20, 0xff), "a program beyond the bank");
    {
        // The first value is a little-endian float at byte 24. Setting its top two bytes to 0x7f
        // and 0xc0 makes it 0x7fc0xxxx, which is NaN whatever the low bytes are. Here 0.8125, or
        // 0x3f500000, becomes 0x7fc00000.
        ByteStream notANumber = changed(24 + 3, 0x7f);
        notANumber.bytes[24 + 2] = 0xc0;
        refusedWith(notANumber, "a value that is no number");
    }
    ByteStream brokenRead;
    brokenRead.bytes = saved.bytes;
    brokenRead.failAt = 2;
    brokenRead.step = 8;
    refusedWith(brokenRead, "a read error");
    ByteStream overclaiming;
    // The bytes themselves are good, so the false count is the one reason to refuse. Believing it
    // would move the reader past the end of its buffer.
    overclaiming.bytes = saved.bytes;
    overclaiming.tooMuch = true;
    refusedWith(overclaiming, "a stream that says it read more than asked");
    ByteStream huge;
    // That is 131072 bytes, so load has to give up at some limit and not gather whatever a stream
    // offers.
    huge.bytes.assign(1 << 17, 'K');
    refusedWith(huge, "a stream far beyond any state");

    ByteStream good;
    good.bytes = saved.bytes;
    // Five bytes a read divides neither the 24 bytes before the values nor matches the seven of
    // the writes, so fields arrive split and load must join them.
    good.step = 5;
    const int rescans = target->valueRescans();
    ASSERT_TRUE(state->load(target->plugin(), &good.in));
    EXPECT_EQ(target->valueRescans(), rescans + 1);
    for (int i = 0; i < target->parameterCount(); ++i)
        EXPECT_EQ(target->parameter(i), source->parameter(i)) << i;
    EXPECT_EQ(target->parameter(0), 0.8125f);
    ByteStream again;
    // Comparing the bytes of a second save covers what the parameter values cannot show, such as
    // the program number.
    ASSERT_TRUE(state->save(target->plugin(), &again.out));
    EXPECT_EQ(again.bytes, saved.bytes) << "the same state, program and names included";
}

// Changes in a block reach the effect before it, the last of each parameter winning;
// events that are no parameter change of this plug-in are passed over.
TEST_P(EveryPlugin, ParameterEventsOfABlockApplyBeforeItAsTheVst2SetParameterCalls) {
    auto vst2 = loadPlugin(GetParam());
    auto clap = loadClap(GetParam());
    ASSERT_TRUE(vst2 && clap);
    // Both effects run at the same rate and block size; otherwise their output could not be
    // compared bit for bit.
    vst2->start(44100.0f, 512);
    const clap_plugin* plugin = clap->plugin();
    ASSERT_TRUE(plugin->activate(plugin, 44100.0, 1, 512));
    ASSERT_TRUE(plugin->start_processing(plugin));

    // Of the first three events parameter 0 must end at 0.9, the later of its two, and parameter 2
    // at 0.7. Everything added after them must be passed over, and several would move parameter 2
    // away from 0.7 if it were not.
    EventList events;
    events.value(0, 0.2);
    events.value(2, 0.7);
    events.value(0, 0.9);
    // An event's header is 16 bytes: size at 0, time at 4, space at 8 and type at 10. This one
    // claims 12 bytes and has the type of a value event, so the size must be checked before the
    // type is trusted.
    std::vector<uint8_t> shortEvent(12, 0);
    shortEvent[0] = 12;  // size below a header's
    shortEvent[10] = CLAP_EVENT_PARAM_VALUE;
    events.raw(shortEvent);
    EventList valid;
    valid.value(2, 0.1);
    // In a value event the value lies at byte 48, so 40 bytes end before it. A plug-in that went
    // by the type alone would read beyond the event.
    std::vector<uint8_t> truncated(valid.list()->size(valid.list()) ? 40 : 0);
    std::memcpy(truncated.data(), valid.list()->get(valid.list(), 0), 40);
    truncated[0] = 40;  // a value event cut short
    events.raw(truncated);
    // A complete event that would set parameter 2 to 0.1; the changed space at byte 8 is all that
    // should keep it out.
    std::vector<uint8_t> otherSpace(sizeof(clap_event_param_value));
    std::memcpy(otherSpace.data(), valid.list()->get(valid.list(), 0), otherSpace.size());
    otherSpace[8] = 7;  // an unknown space: its type means nothing here
    events.raw(otherSpace);
    events.value(99, 0.5);
    // NaN must not replace the 0.7 set earlier, as it would spread through the audio computed from
    // it.
    events.value(2, NAN);
    events.missing();

    ClapBlock block(512);
    block.process.in_events = events.list();
    EXPECT_EQ(plugin->process(plugin, &block.process), CLAP_PROCESS_CONTINUE);
    ClapBlock expected(512);
    // The reference gets just the two values that should survive, before its block, because VST 2
    // has no events within a block.
    vst2->setParameter(0, 0.9f);
    vst2->setParameter(2, 0.7f);
    vst2->processReplacing(expected.inputs, expected.outputs, 512);
    EXPECT_EQ(block.outLeft, expected.outLeft);
    EXPECT_EQ(block.outRight, expected.outRight);
    EXPECT_EQ(clap->parameter(0), 0.9f);
    EXPECT_EQ(clap->parameter(2), 0.7f);

    // In place, as the ports allow.
    ClapBlock inPlace(512), reference(512);
    // The output now points at the input channels, so the result is found in inLeft and inRight
    // and not in the block's output vectors.
    inPlace.output.data32 = inPlace.inputs;
    EXPECT_EQ(plugin->process(plugin, &inPlace.process), CLAP_PROCESS_CONTINUE);
    vst2->processReplacing(reference.inputs, reference.outputs, 512);
    EXPECT_EQ(inPlace.inLeft, reference.outLeft);
    EXPECT_EQ(inPlace.inRight, reference.outRight);
    plugin->stop_processing(plugin);
    plugin->deactivate(plugin);
}

INSTANTIATE_TEST_SUITE_P(Pack, EveryPlugin, testing::ValuesIn(kPackLibraries), nameOf);

// Calls out of place, each on a new instance: refused, and the instance still works.
struct BadUse {
    // A call that activates the hosted instance must deactivate it before returning, because the
    // test goes on to use that instance as a host would. Names must differ from each other, as
    // they become test names.
    const char* name;
    std::function<void(ClapHostedPlugin& hosted, const clap_plugin* plugin)> call;
};

// Joins before returning, so the call may capture locals by reference, and what it did is visible
// to the checks that follow. The calls are thus on a different thread but do not overlap with the
// caller's.
template <class Call>
void onAnotherThread(Call call) {
    std::thread other(call);
    other.join();
}

// A failed ASSERT inside one of these functions leaves that function alone, so the test that
// called it still runs its closing checks.
const BadUse badUses[] = {
    {"unknown extensions",
     [](ClapHostedPlugin&, const clap_plugin* plugin) {
         // "clap.gui2" begins with the id of an extension the plug-in does have, so matching by
         // prefix would wrongly answer it.
         for (const char* id : {"clap.note-ports", "clap.render", "clap.unknown", "", "clap.gui2"})
             EXPECT_EQ(plugin->get_extension(plugin, id), nullptr) << id;
         EXPECT_EQ(plugin->get_extension(plugin, nullptr), nullptr);
     }},
    {"init twice",
     [](ClapHostedPlugin&, const clap_plugin* plugin) { EXPECT_FALSE(plugin->init(plugin)); }},
    {"process before activate",
     [](ClapHostedPlugin&, const clap_plugin* plugin) {
         ClapBlock block(64);
         EXPECT_EQ(plugin->process(plugin, &block.process), CLAP_PROCESS_ERROR);
         EXPECT_FALSE(plugin->start_processing(plugin));
         // These three return nothing, so there is no refusal to check here. Their harmlessness
         // shows when the instance is put to normal use afterwards.
         plugin->stop_processing(plugin);
         plugin->reset(plugin);
         plugin->deactivate(plugin);
     }},
    {"process after activate but before start_processing",
     [](ClapHostedPlugin&, const clap_plugin* plugin) {
         ASSERT_TRUE(plugin->activate(plugin, 48000.0, 1, 256));
         ClapBlock block(64);
         EXPECT_EQ(plugin->process(plugin, &block.process), CLAP_PROCESS_ERROR);
         EXPECT_TRUE(plugin->start_processing(plugin));
         EXPECT_FALSE(plugin->start_processing(plugin)) << "twice";
         EXPECT_EQ(plugin->process(plugin, &block.process), CLAP_PROCESS_CONTINUE);
         plugin->stop_processing(plugin);
         // Still active but no longer processing, which must be refused just as it was before
         // start_processing.
         EXPECT_EQ(plugin->process(plugin, &block.process), CLAP_PROCESS_ERROR);
         plugin->deactivate(plugin);
     }},
    {"activate twice and with values no host gives",
     [](ClapHostedPlugin&, const clap_plugin* plugin) {
         // The rate must be finite and above zero, the smallest block at least 1 and not above the
         // largest, as 513 is above 512. The largest must fit a signed 32-bit count: 0x80000000 is
         // one more than 2147483647.
         EXPECT_FALSE(plugin->activate(plugin, 0.0, 1, 512));
         EXPECT_FALSE(plugin->activate(plugin, -44100.0, 1, 512));
         EXPECT_FALSE(plugin->activate(plugin, NAN, 1, 512));
         EXPECT_FALSE(plugin->activate(plugin, INFINITY, 1, 512));
         EXPECT_FALSE(plugin->activate(plugin, 44100.0, 0, 512));
         EXPECT_FALSE(plugin->activate(plugin, 44100.0, 513, 512));
         EXPECT_FALSE(plugin->activate(plugin, 44100.0, 1, 0x80000000u));
         ASSERT_TRUE(plugin->activate(plugin, 44100.0, 1, 512));
         // The same good values as before, so being active already is the reason for this refusal.
         EXPECT_FALSE(plugin->activate(plugin, 44100.0, 1, 512));
         plugin->deactivate(plugin);
         plugin->deactivate(plugin);
         EXPECT_TRUE(plugin->activate(plugin, 96000.0, 32, 32)) << "again after deactivate";
         plugin->deactivate(plugin);
     }},
    {"a zero-frame block and blocks without their buffers",
     [](ClapHostedPlugin& hosted, const clap_plugin* plugin) {
         ASSERT_TRUE(plugin->activate(plugin, 44100.0, 1, 512));
         ASSERT_TRUE(plugin->start_processing(plugin));
         EventList events;
         events.value(0, 0.25);
         ClapBlock block(16);
         // A block of no frames is an error, yet its events are still applied, so parameter 0 must
         // read 0.25 afterwards.
         block.process.frames_count = 0;
         block.process.in_events = events.list();
         EXPECT_EQ(plugin->process(plugin, &block.process), CLAP_PROCESS_ERROR);
         EXPECT_EQ(hosted.parameter(0), 0.25f) << "the host's change still holds";
         EXPECT_EQ(plugin->process(plugin, nullptr), CLAP_PROCESS_ERROR);
         // Each of the next four blocks is new and lacks one thing, so a refusal can be put down
         // to that alone.
         ClapBlock noInputs(16);
         noInputs.process.audio_inputs_count = 0;
         EXPECT_EQ(plugin->process(plugin, &noInputs.process), CLAP_PROCESS_ERROR);
         ClapBlock mono(16);
         mono.output.channel_count = 1;
         EXPECT_EQ(plugin->process(plugin, &mono.process), CLAP_PROCESS_ERROR);
         ClapBlock noChannel(16);
         noChannel.outputs[1] = nullptr;
         EXPECT_EQ(plugin->process(plugin, &noChannel.process), CLAP_PROCESS_ERROR);
         ClapBlock doubles(16);
         doubles.input.data32 = nullptr;
         EXPECT_EQ(plugin->process(plugin, &doubles.process), CLAP_PROCESS_ERROR);
         ClapBlock longer(2000);  // beyond activate's largest block: processed in parts
         EXPECT_EQ(plugin->process(plugin, &longer.process), CLAP_PROCESS_CONTINUE);
         plugin->stop_processing(plugin);
         plugin->deactivate(plugin);
     }},
    {"main-thread calls from another thread",
     [](ClapHostedPlugin& hosted, const clap_plugin* plugin) {
         // The tables are fetched on the main thread beforehand, so that only the calls through
         // them are made from the wrong one.
         const auto* params = extensionOf<clap_plugin_params>(plugin, CLAP_EXT_PARAMS);
         const auto* state = extensionOf<clap_plugin_state>(plugin, CLAP_EXT_STATE);
         const auto* gui = extensionOf<clap_plugin_gui>(plugin, CLAP_EXT_GUI);
         const auto* ports = extensionOf<clap_plugin_audio_ports>(plugin, CLAP_EXT_AUDIO_PORTS);
         const auto* presets = extensionOf<clap_plugin_preset_load>(plugin, CLAP_EXT_PRESET_LOAD);
         const float before = hosted.parameter(0);
         onAnotherThread([&] {
             EXPECT_FALSE(plugin->activate(plugin, 44100.0, 1, 512));
             double value;
             EXPECT_FALSE(params->get_value(plugin, 0, &value));
             clap_param_info info;
             EXPECT_FALSE(params->get_info(plugin, 0, &info));
             char text[64];
             EXPECT_FALSE(params->value_to_text(plugin, 0, 0.5, text, sizeof text));
             EventList events;
             events.value(0, 0.75);
             // A flush has no result to tell of a refusal, so the parameter is compared with its
             // earlier value once the thread has ended.
             params->flush(plugin, events.list(), nullptr);
             ByteStream stream;
             EXPECT_FALSE(state->save(plugin, &stream.out));
             EXPECT_FALSE(gui->is_api_supported(plugin, "x11", false));
             EXPECT_FALSE(gui->create(plugin, "x11", false));
             EXPECT_EQ(ports->count(plugin, true), 0u);
             EXPECT_FALSE(presets->from_location(plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN,
                                                 nullptr, "1"));
         });
         EXPECT_EQ(hosted.parameter(0), before) << "a flush off the main thread while not active";
         // This also shows that the refused activate left nothing behind, since a plug-in already
         // active would refuse it.
         EXPECT_TRUE(plugin->activate(plugin, 44100.0, 1, 512)) << "still works";
         plugin->deactivate(plugin);
     }},
    {"gui calls out of order",
     [](ClapHostedPlugin&, const clap_plugin* plugin) {
         const auto* gui = extensionOf<clap_plugin_gui>(plugin, CLAP_EXT_GUI);
         ASSERT_TRUE(gui);
         uint32_t width = 0, height = 0;
         EXPECT_FALSE(gui->get_size(plugin, &width, &height)) << "before create";
         clap_window window = {};
         window.api = "x11";
         // Any number but 0 will do: the refusal must come from there being no editor yet, so no
         // window of this number is needed.
         window.x11 = 1;
         EXPECT_FALSE(gui->set_parent(plugin, &window)) << "before create";
         EXPECT_FALSE(gui->is_api_supported(plugin, "x11", true)) << "floating";
         EXPECT_FALSE(gui->is_api_supported(plugin, "cocoa", false));
         EXPECT_FALSE(gui->is_api_supported(plugin, nullptr, false));
         EXPECT_FALSE(gui->create(plugin, "wayland", false));
         EXPECT_FALSE(gui->create(plugin, "x11", true));
         ASSERT_TRUE(gui->create(plugin, "x11", false));
         EXPECT_FALSE(gui->create(plugin, "x11", false)) << "twice";
         ASSERT_TRUE(gui->get_size(plugin, &width, &height));
         EXPECT_GT(width, 0u);
         EXPECT_FALSE(gui->can_resize(plugin));
         // The editor has a fixed size, so set_size accepts exactly what get_size gave and refuses
         // even one pixel more.
         EXPECT_TRUE(gui->set_size(plugin, width, height));
         EXPECT_FALSE(gui->set_size(plugin, width + 1, height));
         window.api = "win32";
         EXPECT_FALSE(gui->set_parent(plugin, &window)) << "another window system";
         window.api = "x11";
         window.x11 = 0;
         EXPECT_FALSE(gui->set_parent(plugin, &window)) << "no window";
         EXPECT_FALSE(gui->set_parent(plugin, nullptr));
         EXPECT_FALSE(gui->set_transient(plugin, &window));
         gui->destroy(plugin);
         // The second destroy finds no editor and must do nothing.
         gui->destroy(plugin);
         EXPECT_FALSE(gui->get_size(plugin, &width, &height)) << "after destroy";
     }},
    {"flush beside a process and while active",
     [](ClapHostedPlugin& hosted, const clap_plugin* plugin) {
         const auto* params = extensionOf<clap_plugin_params>(plugin, CLAP_EXT_PARAMS);
         EventList events;
         events.value(0, 0.125);
         params->flush(plugin, events.list(), nullptr);
         EXPECT_EQ(hosted.parameter(0), 0.125f) << "not active: applied at once";
         // A flush may come with no event lists at all, and both nulls have to be taken without
         // harm.
         params->flush(plugin, nullptr, nullptr);
         ASSERT_TRUE(plugin->activate(plugin, 44100.0, 1, 512));
         EventList later;
         later.value(0, 0.375);
         // While active, flush belongs to the audio thread, which may be any thread the host
         // picks. The same call from another thread was ignored in the case above because the
         // plug-in was not active.
         onAnotherThread([&] { params->flush(plugin, later.list(), nullptr); });
         EXPECT_EQ(hosted.parameter(0), 0.375f) << "active: on the audio thread, any thread";
         plugin->deactivate(plugin);
     }},
    {"destroy while active, processing and with the editor made",
     [](ClapHostedPlugin& hosted, const clap_plugin*) {
         std::string error;
         ClapFile file("Kiv_Balvetta");
         ASSERT_TRUE(file.entry->init(clapPath("Kiv_Balvetta").c_str()));
         file.initialised = true;
         auto* factory = static_cast<const clap_plugin_factory*>(
             file.entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
         // A second plug-in is made to be destroyed, because the hosted one is still needed by the
         // test afterwards. It borrows the hosted one's host, which outlives it.
         const clap_plugin* other =
             factory->create_plugin(factory, hosted.host(), "kiv-quartelo.balvetta");
         ASSERT_TRUE(other);
         ASSERT_TRUE(other->init(other));
         ASSERT_TRUE(other->activate(other, 44100.0, 1, 64));
         ASSERT_TRUE(other->start_processing(other));
         const auto* gui = extensionOf<clap_plugin_gui>(other, CLAP_EXT_GUI);
         ASSERT_TRUE(gui->create(other, "x11", false));
         // Called with nothing stopped, deactivated or closed first, so destroy has to undo all
         // three itself. The file is still open here, as it must be while the plug-in's code runs.
         other->destroy(other);
     }},
};

class BadUses : public testing::TestWithParam<BadUse> {};

TEST_P(BadUses, AreRefusedAndLeaveTheInstanceWorking) {
    auto clap = loadClap("Kiv_Spatiora");
    ASSERT_TRUE(clap);
    GetParam().call(*clap, clap->plugin());
    // Whatever came before, the host's usual steps work.
    clap->resume();
    ASSERT_TRUE(clap->active());
    StereoBuffer in = testSignal(256), out(256);
    clap->process(in.channels(), out.channels(), 256);
    // Any sample other than zero is enough: the point is that audio still comes through, not what
    // it sounds like.
    EXPECT_NE(out.left, std::vector<float>(256, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadUses, testing::ValuesIn(badUses),
                         [](const testing::TestParamInfo<BadUse>& info) {
                             // The names hold spaces and hyphens, which GoogleTest does not
                             // accept, so they are converted first.
                             return testNameOf(info.param.name);
                         });

TEST(ClapFactory, RefusesHostsAndIdsItCannotServe) {
    ClapFile file("Kiv_Dualmira");
    ASSERT_TRUE(file.entry && file.entry->init(clapPath("Kiv_Dualmira").c_str()));
    file.initialised = true;
    // Loaded for its host, which gives the factory calls below a valid one to work with.
    auto clap = loadClap("Kiv_Dualmira");
    ASSERT_TRUE(clap);
    auto* factory =
        static_cast<const clap_plugin_factory*>(file.entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
    EXPECT_EQ(factory->create_plugin(factory, clap->host(), "kiv-quartelo.balvetta"), nullptr);
    EXPECT_EQ(factory->create_plugin(factory, clap->host(), nullptr), nullptr);
    EXPECT_EQ(factory->create_plugin(factory, nullptr, "kiv-quartelo.dualmira"), nullptr);
    // A copy of the good host with just the version changed. CLAP counts versions below 1.0.0 as
    // development ones and incompatible, so 0.26.0 must be refused.
    clap_host development = *clap->host();
    development.clap_version = {0, 26, 0};
    EXPECT_EQ(factory->create_plugin(factory, &development, "kiv-quartelo.dualmira"), nullptr);
    const clap_plugin* plugin =
        factory->create_plugin(factory, clap->host(), "kiv-quartelo.dualmira");
    ASSERT_TRUE(plugin);
    // Before init: nothing but destroy.
    ClapBlock block(32);
    EXPECT_FALSE(plugin->activate(plugin, 44100.0, 1, 512));
    EXPECT_EQ(plugin->process(plugin, &block.process), CLAP_PROCESS_ERROR);
    const auto* params = extensionOf<clap_plugin_params>(plugin, CLAP_EXT_PARAMS);
    ASSERT_TRUE(params);
    // The extension table is already there before init, but it reports no parameters, so a host
    // looping over them asks for nothing more.
    EXPECT_EQ(params->count(plugin), 0u);
    plugin->destroy(plugin);

    auto* presets = static_cast<const clap_preset_discovery_factory*>(
        file.entry->get_factory(CLAP_PRESET_DISCOVERY_FACTORY_ID));
    ASSERT_TRUE(presets);
    EXPECT_EQ(presets, file.entry->get_factory(CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT));
    ASSERT_EQ(presets->count(presets), 1u);
    // The provider id is the right one, so the missing indexer is the sole reason for the refusal.
    EXPECT_EQ(presets->create(presets, nullptr, presets->get_descriptor(presets, 0)->id), nullptr);
}

}  // namespace
