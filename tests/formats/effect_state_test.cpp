// The state other plug-in interfaces save in a project: what a saved state brings back,
// and that a damaged, later or foreign state is refused without changing anything.
#include "formats/adapter/effect_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/plugins/pack_plugins.h"

namespace {

// Saves the state of an EffectInstance as bytes and loads it into another one. changedState makes
// an instance that differs from a new one, and the first test checks that its program, values and
// names arrive. The second test takes the same bytes, applies one entry of damages at a time, and
// checks both the answer of loadEffectState and that the receiving instance still saves what it
// saved before.
constexpr double kRate = 44100.0;

class EffectStateTest : public testing::TestWithParam<const Plugin*> {
  protected:
    // Runs before the test body, so the plug-in's bitmaps are set before the first EffectInstance
    // is made.
    void SetUp() override { setResourceModule(GetParam()->bitmaps); }
};

// A state unlike the one an instance starts with: another program, a renamed program
// and parameters away from the program's values.
std::vector<uint8_t> changedState(EffectInstance& effect) {
    // The renamed program is not the one left current, so the name comes back only if the state
    // holds the whole bank and not just program 3.
    effect.setProgram(2);
    effect.setProgramName("kept name");
    effect.setProgram(3);
    for (int i = 0; i < effect.parameterCount(); ++i)
        effect.setParameter(i, 0.125f * static_cast<float>(i % 7));
    return saveEffectState(effect);
}

TEST_P(EffectStateTest, ASavedStateBringsBackProgramValuesAndNames) {
    EffectInstance saved(*GetParam(), kRate, 512);
    ASSERT_TRUE(saved.made());
    const std::vector<uint8_t> state = changedState(saved);

    EffectInstance restored(*GetParam(), kRate, 512);
    ASSERT_EQ(loadEffectState(restored, state.data(), state.size()), StateLoad::loaded);
    EXPECT_EQ(restored.program(), 3);
    for (int i = 0; i < restored.parameterCount(); ++i)
        EXPECT_EQ(restored.parameter(i), 0.125f * static_cast<float>(i % 7)) << "parameter " << i;
    char name[64];
    restored.programName(2, name);
    EXPECT_STREQ(name, "kept name");
    // Saving again must give the same bytes, which also covers what the checks above do not read,
    // such as the values of the other programs.
    EXPECT_EQ(saveEffectState(restored), state);
}

struct Damage {
    const char* what;
    // Edits a copy of a good state in place; it may also change its length.
    std::function<void(std::vector<uint8_t>&)> change;
    StateLoad expected;
};

void putWord(std::vector<uint8_t>& state, std::size_t at, uint32_t word) {
    // Lowest byte first: 0x7FC00000 is stored as 00 00 C0 7F.
    for (int b = 0; b < 4; ++b) state[at + b] = static_cast<uint8_t>(word >> (8 * b));
}

// The offsets follow the saved layout: magic at 0, version at 4, plug-in id at 8, program count at
// 12, parameter count at 16, current program at 20, values from 24, and a 24-byte name at the very
// end. If the layout moves, these must move too.
const Damage damages[] = {
    {"empty", [](std::vector<uint8_t>& s) { s.clear(); }, StateLoad::damaged},
    {"header cut short", [](std::vector<uint8_t>& s) { s.resize(10); }, StateLoad::damaged},
    {"one byte short", [](std::vector<uint8_t>& s) { s.pop_back(); }, StateLoad::damaged},
    {"one byte more", [](std::vector<uint8_t>& s) { s.push_back(0); }, StateLoad::damaged},
    {"other magic", [](std::vector<uint8_t>& s) { s[0] = 'X'; }, StateLoad::damaged},
    {"version 0", [](std::vector<uint8_t>& s) { putWord(s, 4, 0); }, StateLoad::damaged},
    {"later version", [](std::vector<uint8_t>& s) { putWord(s, 4, 2); }, StateLoad::laterVersion},
    {"another plug-in's", [](std::vector<uint8_t>& s) { putWord(s, 8, 0x4B764142); },
     StateLoad::otherPlugin},
    {"program count", [](std::vector<uint8_t>& s) { putWord(s, 12, 99); }, StateLoad::damaged},
    {"parameter count", [](std::vector<uint8_t>& s) { putWord(s, 16, 1); }, StateLoad::damaged},
    {"program beyond the bank", [](std::vector<uint8_t>& s) { putWord(s, 20, 1000); },
     StateLoad::damaged},
    {"negative program", [](std::vector<uint8_t>& s) { putWord(s, 20, 0xFFFFFFFF); },
     StateLoad::damaged},
    {"value not a number", [](std::vector<uint8_t>& s) { putWord(s, 24, 0x7FC00000); },
     StateLoad::damaged},
    {"infinite value", [](std::vector<uint8_t>& s) { putWord(s, 24, 0x7F800000); },
     StateLoad::damaged},
    {"name without its end",
     [](std::vector<uint8_t>& s) { std::memset(&s[s.size() - 24], 'a', 24); }, StateLoad::damaged},
};

TEST_P(EffectStateTest, DamagedLaterAndForeignStatesAreRefusedAndChangeNothing) {
    EffectInstance source(*GetParam(), kRate, 512);
    const std::vector<uint8_t> good = changedState(source);
    for (const Damage& damage : damages) {
        // A fresh copy for each entry, so that damages do not add up.
        std::vector<uint8_t> state = good;
        damage.change(state);
        EffectInstance effect(*GetParam(), kRate, 512);
        // The good state holds program 3 and 0 for parameter 0. Starting from program 1 and 0.75
        // makes a load that stops halfway visible.
        effect.setProgram(1);
        effect.setParameter(0, 0.75f);
        const std::vector<uint8_t> before = saveEffectState(effect);
        EXPECT_EQ(loadEffectState(effect, state.data(), state.size()), damage.expected)
            << damage.what;
        EXPECT_EQ(saveEffectState(effect), before) << damage.what;
    }
    EffectInstance effect(*GetParam(), kRate, 512);
    // A null pointer is refused even when the size given with it is plausible.
    EXPECT_EQ(loadEffectState(effect, nullptr, good.size()), StateLoad::damaged);
}

INSTANTIATE_TEST_SUITE_P(Pack, EffectStateTest, testing::ValuesIn(packPlugins),
                         libraryOf<testing::TestParamInfo<const Plugin*>>);

}  // namespace
