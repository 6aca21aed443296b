// The state a host saves in its project: the component's and the controller's hold the
// current program, every value and every program name; a new instance given them is the
// old one again, and a stream that is short, garbled, from a later version or of another
// plug-in is refused without a change.
#include <gtest/gtest.h>

#include "formats/adapter/effect_state.h"
#include "tests/vst3/vst3_fixture.h"
#include "vst3/vst3_text.h"

using namespace vst3;

namespace {

uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void putWord(std::vector<uint8_t>& bytes, size_t at, uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
}

std::vector<ParamValue> valuesOf(Vst3Fixture& plugin) {
    std::vector<ParamValue> values;
    for (int32 i = 0; i < plugin.controller->getParameterCount(); ++i)
        values.push_back(plugin.controller->getParamNormalized(static_cast<ParamID>(i)));
    return values;
}

// A plug-in moved away from its defaults: a program, values after it.
void change(Vst3Fixture& plugin) {
    const auto programParameter = static_cast<ParamID>(plugin.controller->getParameterCount() - 1);
    plugin.controller->setParamNormalized(programParameter, 1.0);
    plugin.controller->setParamNormalized(0, 0.3125);
    plugin.controller->setParamNormalized(2, 0.75);
}

TEST(Vst3State, BringsEveryValueTheProgramAndItsNamesIntoANewInstance) {
    for (const char* library : {"Kiv_Spatiora", "Kiv_Lumaphase"}) {
        std::vector<uint8_t> saved, controllerSaved;
        std::vector<ParamValue> values;
        {
            Vst3Fixture plugin(library);
            ASSERT_TRUE(plugin.made());
            change(plugin);
            saved = plugin.state();
            Vst3MemoryStream stream;
            ASSERT_EQ(plugin.controller->getControllerState(&stream), kResultOk);
            controllerSaved = stream.bytes();
            values = valuesOf(plugin);
        }
        EXPECT_EQ(controllerSaved, saved) << "the controller's state is the component's";
        ASSERT_GE(saved.size(), 24u);
        EXPECT_EQ(std::string(saved.begin(), saved.begin() + 4), "KivS");
        EXPECT_EQ(wordAt(saved, 4), kEffectStateVersion);

        // As hosts load: the component's state, then the same into the controller, then
        // the controller's own, read by a stream that gives a few bytes at a time.
        Vst3Fixture again(library);
        ASSERT_TRUE(again.made());
        ASSERT_NE(valuesOf(again), values);
        ASSERT_EQ(again.setState(saved, 7), kResultOk);
        Vst3MemoryStream same(saved), controllerState(controllerSaved);
        same.pieceBytes = 3;
        EXPECT_EQ(again.controller->setComponentState(&same), kResultOk);
        EXPECT_EQ(again.controller->setControllerState(&controllerState), kResultOk);
        EXPECT_EQ(valuesOf(again), values) << library;
        EXPECT_EQ(again.state(), saved);
        // A stream that takes a few bytes at a time gets the whole state.
        Vst3MemoryStream pieces;
        pieces.pieceBytes = 5;
        ASSERT_EQ(again.component->getState(&pieces), kResultOk);
        EXPECT_EQ(pieces.bytes(), saved);
    }
}

TEST(Vst3State, RefusesWhatIsNotAWholeStateOfThisPluginAndChangesNothing) {
    Vst3Fixture source("Kiv_Dualmira");
    ASSERT_TRUE(source.made());
    change(source);
    const std::vector<uint8_t> good = source.state();
    std::vector<uint8_t> otherPlugin;
    {
        Vst3Fixture other("Kiv_Spatiora");
        ASSERT_TRUE(other.made());
        otherPlugin = other.state();
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"garbage", std::vector<uint8_t>(good.size(), 0xA5)},
        {"another plug-in's", otherPlugin},
    };
    auto edited = [&](const char* what, size_t at, uint32_t word) {
        std::vector<uint8_t> bytes = good;
        putWord(bytes, at, word);
        cases.push_back({what, bytes});
    };
    edited("a later version", 4, kEffectStateVersion + 1);
    edited("version 0", 4, 0);
    edited("another unique id", 8, 0x4B764B76);
    edited("other program count", 12, 7);
    edited("other parameter count", 16, 99);
    edited("a program beyond the bank", 20, 32);
    edited("a negative program", 20, 0xFFFFFFFF);
    edited("a NaN value", 24, 0x7FC00000);
    edited("an infinite value", 28, 0x7F800000);
    std::vector<uint8_t> unterminated = good;
    std::fill(unterminated.end() - 24, unterminated.end(), 'x');
    cases.push_back({"a name without its end", unterminated});
    // Every stream that ends early.
    for (size_t size = 1; size < good.size(); size += size < 30 ? 1 : 37)
        cases.push_back({"short", std::vector<uint8_t>(good.begin(), good.begin() + size)});

    Vst3Fixture plugin("Kiv_Dualmira");
    ASSERT_TRUE(plugin.made());
    plugin.controller->setParamNormalized(1, 0.625);
    const std::vector<uint8_t> before = plugin.state();
    const std::vector<ParamValue> values = valuesOf(plugin);
    for (const Case& c : cases) {
        EXPECT_EQ(plugin.setState(c.bytes), kResultFalse) << c.what << " " << c.bytes.size();
        Vst3MemoryStream forController(c.bytes);
        const tresult expected = c.bytes.empty() ? kResultOk : kResultFalse;
        EXPECT_EQ(plugin.controller->setControllerState(&forController), expected)
            << c.what << ": an empty controller state is none";
        Vst3MemoryStream forComponent(c.bytes);
        EXPECT_EQ(plugin.controller->setComponentState(&forComponent), kResultFalse) << c.what;
        ASSERT_EQ(valuesOf(plugin), values) << c.what;
        ASSERT_EQ(plugin.state(), before) << c.what;
    }
    EXPECT_EQ(plugin.component->setState(nullptr), kInvalidArgument);
    EXPECT_EQ(plugin.component->getState(nullptr), kInvalidArgument);
    EXPECT_EQ(plugin.controller->setComponentState(nullptr), kInvalidArgument);
    // The good state still loads after all that.
    EXPECT_EQ(plugin.setState(good), kResultOk);
    EXPECT_EQ(plugin.state(), good);
}

// A stream that refuses to take or give bytes.
class BrokenStream final : public IBStream {
  public:
    tresult KIV_VST3_CALL queryInterface(const TUID, void** obj) override {
        if (obj) *obj = nullptr;
        return kNoInterface;
    }
    uint32 KIV_VST3_CALL addRef() override { return 1; }
    uint32 KIV_VST3_CALL release() override { return 1; }
    tresult KIV_VST3_CALL read(void*, int32, int32* read) override {
        if (read) *read = 0;
        return kInternalError;
    }
    tresult KIV_VST3_CALL write(void*, int32, int32* written) override {
        if (written) *written = 0;
        return kInternalError;
    }
    tresult KIV_VST3_CALL seek(int64, int32, int64*) override { return kInternalError; }
    tresult KIV_VST3_CALL tell(int64*) override { return kInternalError; }
};

TEST(Vst3State, ThroughAStreamThatFailsIsNotSaidToHaveWorked) {
    Vst3Fixture plugin("Kiv_Balvetta");
    ASSERT_TRUE(plugin.made());
    BrokenStream broken;
    EXPECT_EQ(plugin.component->getState(&broken), kResultFalse);
    EXPECT_EQ(plugin.controller->getControllerState(&broken), kResultFalse);
    EXPECT_EQ(plugin.component->setState(&broken), kResultFalse);
}

}  // namespace
