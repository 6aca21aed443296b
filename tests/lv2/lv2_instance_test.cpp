// The LV2 plug-ins called as an LV2 host calls them: control ports against the VST 2
// library's setParameter, buffers in place, saved state, and the calls a careless host
// makes.
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/lv2/lv2_binary.h"
#include "tests/support/test_host.h"

namespace {

// Calls each plug-in's LV2 descriptor directly and holds its sound and its saved state against the
// VST 2 library of the same name. The fixture opens the binary that the test parameter names, and
// Comparison feeds one LV2 instance and one VST 2 effect the same blocks and values. StateStore
// plays the host's side of save and restore. The tests keep a host's order by hand: instantiate,
// connect, activate, run, deactivate, cleanup.
constexpr double kRate = 48000.0;
constexpr size_t kBlock = 512;
const char* const libraries[] = {"Kiv_Balvetta", "Kiv_Spatiora", "Kiv_Dualmira", "Kiv_Lumaphase"};

class Lv2Instance : public testing::TestWithParam<const char*> {
  protected:
    // Gives null when the binary has no descriptor, so that a caller's ASSERT_TRUE stops the test
    // before it uses the handle. The features are null or a list that ends in null. The caller
    // owns the handle and must pass it to cleanup.
    LV2_Handle instantiate(double rate, const LV2_Feature* const* features) {
        return binary.plugin ? binary.plugin->instantiate(binary.plugin, rate, "", features)
                             : nullptr;
    }
    int parameters() {
        auto vst2 = loadPlugin(GetParam());
        return vst2 ? vst2->effect()->numParams : 0;
    }

    Lv2Binary binary{GetParam()};
    // Lives as long as the fixture, so the feature pointer handed to an instance stays valid for
    // the whole test.
    TestUridMap urids;
};

// The same input through the LV2 instance and the VST 2 library, block by block, with the
// same values given before each block.
struct Comparison {
    explicit Comparison(const char* library, int parameters) : ports(parameters, kBlock) {
        HostSettings settings;
        settings.sampleRate = static_cast<float>(kRate);
        settings.blockSize = kBlock;
        vst2 = loadPlugin(library, settings);
        vst2->start(static_cast<float>(kRate), kBlock);
        // Both sides must start from equal values: the first run hands these to the LV2 effect,
        // and a control left at another value would make the sound differ from the first block.
        for (int i = 0; i < parameters; ++i) ports.controls[i] = vst2->getParameter(i);
    }
    // One block of the test signal through both; false where any sample differs.
    bool block(const LV2_Descriptor* plugin, LV2_Handle instance, unsigned seed, bool inPlace) {
        StereoBuffer in = testSignal(kBlock, seed), out(kBlock);
        vst2->processReplacing(in.channels(), out.channels(), kBlock);
        // A run in place overwrites these buffers with its output, so the input has to be copied
        // in afresh for each block.
        ports.audio[0] = in.left;
        ports.audio[1] = in.right;
        // Ports 2 and 3 are the outputs. The instance keeps these connections after the call, so
        // one that has run in place must go on being called with inPlace true, or the result would
        // be read from buffers it no longer writes.
        if (inPlace) {
            plugin->connect_port(instance, 2, ports.audio[0].data());
            plugin->connect_port(instance, 3, ports.audio[1].data());
        }
        plugin->run(instance, kBlock);
        const auto& left = ports.audio[inPlace ? 0 : 2];
        const auto& right = ports.audio[inPlace ? 1 : 3];
        // Compares bits, not values: 0.0 and -0.0 count as different, while two NaNs of the same
        // bits count as equal.
        return std::memcmp(left.data(), out.left.data(), kBlock * sizeof(float)) == 0 &&
               std::memcmp(right.data(), out.right.data(), kBlock * sizeof(float)) == 0;
    }
    std::unique_ptr<PluginHost> vst2;
    // The instance holds pointers into these buffers, so this object must live until its last run.
    Lv2Ports ports;
};

// Each round takes a fresh instance and a fresh VST 2 effect, first with separate buffers and then
// in place, so no state passes from one round to the next. Within a round the state carries on
// from block to block, and a difference in it shows up in later blocks.
TEST_P(Lv2Instance, ControlsReachTheEffectBeforeEachBlockAsSetParameterDoes) {
    for (const bool inPlace : {false, true}) {
        const int count = parameters();
        Comparison both(GetParam(), count);
        LV2_Handle instance = instantiate(kRate, nullptr);
        ASSERT_TRUE(instance);
        both.ports.connect(binary.plugin, instance);
        binary.plugin->activate(instance);
        for (unsigned block = 0; block < 12; ++block) {
            // A change before some blocks, to every parameter in turn.
            if (block % 3 == 1) {
                // Blocks 1, 4, 7 and 10 give 0, 1, 2 and 3, wrapped round where the plug-in has
                // fewer parameters.
                const int index = static_cast<int>(block / 3) % count;
                // Crosses the middle, so the value moves by at least 0.3: 0.5 becomes 0.8, and 0.8
                // becomes 0.2.
                const float value = both.ports.controls[index] > 0.5f ? 0.2f : 0.8f;
                both.ports.controls[index] = value;
                both.vst2->setParameter(index, value);
            }
            EXPECT_TRUE(both.block(binary.plugin, instance, block + 1, inPlace))
                << "block " << block << (inPlace ? " in place" : "");
        }
        binary.plugin->deactivate(instance);
        binary.plugin->cleanup(instance);
    }
}

// NaN is among the refused rates because every ordered comparison with it is false: a check for
// rate <= 0 alone would let it through.
TEST_P(Lv2Instance, CarelessCallsGiveAClearAnswerAndNoCrash) {
    // No rate, no features: no instance, or one that works without any feature.
    for (const double rate : {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(instantiate(rate, nullptr), nullptr) << rate;
    // A list that ends at once, which is a different case from the null pointer passed above.
    const LV2_Feature* none[] = {nullptr};
    for (const double rate : {8000.0, 384000.0}) {
        LV2_Handle instance = instantiate(rate, none);
        ASSERT_TRUE(instance) << rate;
        Lv2Ports ports(parameters(), 4096);
        StereoBuffer in = testSignal(4096, 3);
        ports.audio[0] = in.left, ports.audio[1] = in.right;
        // Audio only: the controls stay unconnected and the effect keeps its values.
        for (uint32_t port = 0; port < 4; ++port)
            binary.plugin->connect_port(instance, port, ports.audio[port].data());
        binary.plugin->connect_port(instance, 4000, ports.audio[0].data());  // no such port
        binary.plugin->activate(instance);
        // A block of no frames must leave the instance able to play the full block that follows.
        binary.plugin->run(instance, 0);
        binary.plugin->run(instance, 4096);
        for (const auto& channel : {ports.audio[2], ports.audio[3]})
            for (const float sample : channel) ASSERT_TRUE(std::isfinite(sample)) << rate;
        // An output port taken away: the block takes the controls and plays nothing.
        binary.plugin->connect_port(instance, 3, nullptr);
        binary.plugin->run(instance, 4096);
        binary.plugin->deactivate(instance);
        binary.plugin->cleanup(instance);
    }
    // A host asks for extensions by URI and takes null as "not supported", so an unknown URI must
    // not yield a pointer.
    EXPECT_EQ(binary.plugin->extension_data("urn:no-such-extension"), nullptr);
    EXPECT_NE(binary.plugin->extension_data(LV2_STATE__interface), nullptr);
}

// What save hands the host, kept as the host keeps it.
struct StateStore {
    struct Value {
        // A string with its own length, so zero bytes inside or at the end of a value are kept and
        // can be compared.
        std::string bytes;
        uint32_t type;
    };
    std::map<uint32_t, Value> values;
    // Copies the bytes, since the plug-in's pointer need not outlast the call. A key stored twice
    // keeps the later value.
    static LV2_State_Status store(LV2_State_Handle handle, uint32_t key, const void* value,
                                  size_t size, uint32_t type, uint32_t) {
        static_cast<StateStore*>(handle)->values[key] = {
            std::string(static_cast<const char*>(value), size), type};
        return LV2_STATE_SUCCESS;
    }
    // Returns null for an absent key and leaves the out parameters alone. Otherwise the pointer
    // leads into the map and is good only until that entry changes or the store goes away.
    static const void* retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
                                uint32_t* flags) {
        auto& values = static_cast<StateStore*>(handle)->values;
        auto found = values.find(key);
        if (found == values.end()) return nullptr;
        *size = found->second.bytes.size();
        *type = found->second.type;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return found->second.bytes.data();
    }
};

TEST_P(Lv2Instance, SavedStateBringsBackTheProgramAndItsNames) {
    const LV2_Feature* features[] = {&urids.feature, nullptr};
    const auto* state = static_cast<const LV2_State_Interface*>(
        binary.plugin->extension_data(LV2_STATE__interface));
    ASSERT_TRUE(state);
    // The keys are numbers given out by this map, so they match the saved ones only because the
    // instances below get the same map as a feature.
    const uint32_t programKey = urids.id("urn:kiv-quartelo:state#program");
    const uint32_t namesKey = urids.id("urn:kiv-quartelo:state#programNames");

    auto vst2 = loadPlugin(GetParam());
    ASSERT_TRUE(vst2);
    std::string names;
    for (int p = 0; p < vst2->effect()->numPrograms; ++p)
        names += (p ? "\n" : "") + vst2->text(effGetProgramNameIndexed, p, -1);

    LV2_Handle first = instantiate(kRate, features);
    ASSERT_TRUE(first);
    StateStore saved;
    ASSERT_EQ(state->save(first, StateStore::store, &saved, 0, features), LV2_STATE_SUCCESS);
    // The names are joined by newlines with none after the last, and the closing zero counts as
    // part of the stored size.
    EXPECT_EQ(saved.values[namesKey].bytes, names + '\0');
    EXPECT_EQ(saved.values[programKey].type, urids.id(LV2_ATOM__Int));

    // A session with program 3 current and program 2 renamed.
    const int32_t program = 3;
    // Replaces the bytes only; the type that save gave stays, and restore needs it.
    saved.values[programKey].bytes.assign(reinterpret_cast<const char*>(&program), 4);
    const std::string renamed = "kept name";
    std::string changed = names;
    // With "a\nb\nc\nd" second is 1 and third is 3, so the replacement starts at 4 and covers one
    // character: "a\nb\nkept name\nd". Counted from 0, that is program 2.
    const size_t second = changed.find('\n'), third = changed.find('\n', second + 1);
    changed.replace(third + 1, changed.find('\n', third + 1) - third - 1, renamed);
    saved.values[namesKey].bytes = changed + '\0';

    LV2_Handle restored = instantiate(kRate, features);
    ASSERT_TRUE(restored);
    Comparison both(GetParam(), parameters());
    both.ports.connect(binary.plugin, restored);
    binary.plugin->activate(restored);
    // Makes the instance take the controls before the restore. Their values do not change
    // afterwards, so the block after the restore also shows that unchanged controls are applied
    // again over the program's values.
    ASSERT_TRUE(both.block(binary.plugin, restored, 1, false));
    ASSERT_EQ(state->restore(restored, StateStore::retrieve, &saved, 0, features),
              LV2_STATE_SUCCESS);
    // The program's values gave way to the controls' again at the next block: as a VST 2
    // host sets the session's program and then its values.
    both.vst2->dispatch(effSetProgram, 0, program);
    // Has to follow the program change, which brings in the program's own values and would replace
    // any set before it.
    for (size_t i = 0; i < both.ports.controls.size(); ++i)
        both.vst2->setParameter(static_cast<VstInt32>(i), both.ports.controls[i]);
    EXPECT_TRUE(both.block(binary.plugin, restored, 2, false));
    StateStore again;
    state->save(restored, StateStore::store, &again, 0, features);
    EXPECT_EQ(again.values[programKey].bytes, saved.values[programKey].bytes);
    EXPECT_EQ(again.values[namesKey].bytes, changed + '\0');

    // Damaged state: wrong types and sizes, a program outside the bank, names without
    // their end. Nothing changes and nothing breaks.
    StateStore damaged;
    const int32_t outside = 1000;
    // The type is right here and only the number is wrong, as the names below have the right type
    // but no closing zero. The second attempt swaps the types instead, so content and type are
    // refused separately.
    damaged.values[programKey] = {std::string(reinterpret_cast<const char*>(&outside), 4),
                                  urids.id(LV2_ATOM__Int)};
    damaged.values[namesKey] = {std::string("no end", 6), urids.id(LV2_ATOM__String)};
    EXPECT_EQ(state->restore(restored, StateStore::retrieve, &damaged, 0, features),
              LV2_STATE_ERR_NO_PROPERTY);
    damaged.values[programKey].type = urids.id(LV2_ATOM__String);
    damaged.values[namesKey].type = urids.id(LV2_ATOM__Int);
    EXPECT_EQ(state->restore(restored, StateStore::retrieve, &damaged, 0, features),
              LV2_STATE_ERR_NO_PROPERTY);
    StateStore after;
    state->save(restored, StateStore::store, &after, 0, features);
    EXPECT_EQ(after.values[programKey].bytes, again.values[programKey].bytes);
    EXPECT_EQ(after.values[namesKey].bytes, again.values[namesKey].bytes);
    // The VST 2 effect was told nothing of the two refused restores, so equal sound shows that
    // they left the running effect alone too.
    EXPECT_TRUE(both.block(binary.plugin, restored, 3, false));

    // Without a URID map there is no state to save or restore.
    LV2_Handle unmapped = instantiate(kRate, nullptr);
    EXPECT_EQ(state->save(unmapped, StateStore::store, &saved, 0, nullptr),
              LV2_STATE_ERR_NO_FEATURE);
    binary.plugin->cleanup(unmapped);
    binary.plugin->deactivate(restored);
    binary.plugin->cleanup(restored);
    binary.plugin->cleanup(first);
}

TEST_P(Lv2Instance, TheEditorNeedsItsParentAndItsInstance) {
    ASSERT_TRUE(binary.ui);
    LV2_Handle instance = instantiate(kRate, nullptr);
    // Skips the four characters "Kiv_" and then lowers the case, so "Kiv_Balvetta" ends as
    // "urn:kiv-quartelo:balvetta".
    const std::string uri = std::string("urn:kiv-quartelo:") + (GetParam() + 4);
    std::string lower = uri;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    LV2UI_Widget widget = nullptr;
    auto write = [](LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {};
    const LV2_Feature instanceAccess = {"http://lv2plug.in/ns/ext/instance-access", instance};
    // No real window: it only has to be non-null, because each instantiate in this test is
    // expected to return null.
    const LV2_Feature parent = {LV2_UI__parent, reinterpret_cast<void*>(1)};
    const LV2_Feature* noParent[] = {&instanceAccess, nullptr};
    const LV2_Feature* noInstance[] = {&parent, nullptr};
    EXPECT_EQ(
        binary.ui->instantiate(binary.ui, lower.c_str(), "", write, nullptr, &widget, nullptr),
        nullptr);
    EXPECT_EQ(
        binary.ui->instantiate(binary.ui, lower.c_str(), "", write, nullptr, &widget, noParent),
        nullptr);
    EXPECT_EQ(
        binary.ui->instantiate(binary.ui, lower.c_str(), "", write, nullptr, &widget, noInstance),
        nullptr);
    const LV2_Feature* both[] = {&instanceAccess, &parent, nullptr};
    // Both features are present here, so the URI is the only reason left to refuse.
    EXPECT_EQ(binary.ui->instantiate(binary.ui, "urn:kiv-quartelo:other", "", write, nullptr,
                                     &widget, both),
              nullptr);
    EXPECT_EQ(binary.ui->extension_data("urn:no-such-extension"), nullptr);
    EXPECT_NE(binary.ui->extension_data(LV2_UI__idleInterface), nullptr);
    binary.plugin->cleanup(instance);
}

INSTANTIATE_TEST_SUITE_P(Pack, Lv2Instance, testing::ValuesIn(libraries),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
