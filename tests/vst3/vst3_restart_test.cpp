// The restart request that follows a program chosen through the controller, with a host
// that holds a lock of its own around its setParamNormalized and takes that lock again in
// its restartComponent (as Ardour 7 does): the call returns, no request comes from inside
// it, and the host gets the request afterwards, on its UI thread, at its next look-up of a
// parameter or a program, with its lock free. The host's handler waits for its lock at most
// two seconds, so that a request sent from inside the call fails the test instead of
// stopping it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "tests/vst3/vst3_fixture.h"
#include "vst3/vst3_text.h"

using namespace vst3;

namespace {

const char* const kLibraries[] = {"Kiv_Spatiora", "Kiv_Dualmira", "Kiv_Balvetta"};

// A host's lock that is not recursive, with a wait that gives up: taking it again on the
// thread that holds it waits for the time given and fails, where a plain mutex would wait
// for ever (or be undefined).
class HostLock {
  public:
    void lock() {
        bool expected = false;
        while (!held.compare_exchange_weak(expected, true)) {
            expected = false;
            std::this_thread::yield();
        }
    }
    bool lockWithin(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            bool expected = false;
            if (held.compare_exchange_weak(expected, true)) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void unlock() { held = false; }

  private:
    std::atomic<bool> held{false};
};

// What the host's restartComponent saw: whether it got its lock, on which thread, and the
// values it read again inside it.
struct Restarts {
    int taken = 0;
    int stalled = 0;  // the lock was held: a host would have stopped for good
    std::thread::id thread;
    std::vector<ParamValue> valuesRead;
};

class Vst3Restart : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(plugin.made());
        count = plugin.controller->getParameterCount();
        ParameterInfo info{};
        ASSERT_EQ(plugin.controller->getParameterInfo(count - 1, &info), kResultOk);
        ASSERT_TRUE(info.flags & ParameterInfo::kIsProgramChange);
        program = info.id;
        steps = info.stepCount;
        ASSERT_GT(steps, 0);
        // The host's restart: its lock, then every value read again, as hosts do.
        plugin.handler.onRestart = [this](int32 flags) {
            if (!(flags & kParamValuesChanged)) return;
            if (!hostLock.lockWithin(std::chrono::seconds(2))) {
                ++restarts.stalled;
                return;
            }
            ++restarts.taken;
            restarts.thread = std::this_thread::get_id();
            restarts.valuesRead.clear();
            for (int32 i = 0; i < count; ++i) {
                ParameterInfo read{};
                plugin.controller->getParameterInfo(i, &read);
                restarts.valuesRead.push_back(plugin.controller->getParamNormalized(read.id));
            }
            hostLock.unlock();
        };
    }

    // The host chooses a program as Ardour 7 does: its lock held around the call.
    tresult chooseUnderTheHostLock(int index) {
        hostLock.lock();
        const tresult result =
            plugin.controller->setParamNormalized(program, static_cast<double>(index) / steps);
        hostLock.unlock();
        return result;
    }

    std::vector<ParamValue> currentValues() {
        std::vector<ParamValue> values;
        for (int32 i = 0; i < count; ++i)
            values.push_back(plugin.controller->getParamNormalized(i));
        return values;
    }

    Vst3Fixture plugin{GetParam()};
    HostLock hostLock;
    Restarts restarts;
    int32 count = 0;
    ParamID program = 0;
    int32 steps = 0;
};

TEST_P(Vst3Restart, ComesAfterTheHostsLockedCallAtItsNextLookUp) {
    ASSERT_EQ(chooseUnderTheHostLock(steps), kResultOk);
    EXPECT_EQ(restarts.stalled, 0) << "restartComponent from inside setParamNormalized";
    EXPECT_EQ(restarts.taken, 0);
    // Reading values is no look-up that sends it: hosts read them inside their restart.
    const std::vector<ParamValue> values = currentValues();
    EXPECT_EQ(restarts.taken, 0);

    // The host shows the program's name: the request arrives, once, its lock free.
    String128 text = {};
    ASSERT_EQ(plugin.controller->getParamStringByValue(program, 1.0, text), kResultOk);
    EXPECT_EQ(restarts.stalled, 0);
    ASSERT_EQ(restarts.taken, 1);
    EXPECT_EQ(restarts.thread, std::this_thread::get_id());
    EXPECT_EQ(restarts.valuesRead, values) << "the program's values";
    EXPECT_EQ(plugin.handler.calls().size(), 1u) << "no second request from inside the first";
    plugin.controller->getParamStringByValue(program, 1.0, text);
    EXPECT_EQ(restarts.taken, 1) << "sent once";

    // Each of the other look-ups of parameters and programs sends it too.
    const std::function<void()> lookUps[] = {
        [&] { plugin.controller->getParameterCount(); },
        [&] {
            ParameterInfo info{};
            plugin.controller->getParameterInfo(0, &info);
        },
        [&] { plugin.controller->normalizedParamToPlain(program, 0.0); },
        [&] { plugin.controller->plainParamToNormalized(program, 0.0); },
        [&] {
            ParamValue value = 0.0;
            TChar name[128] = {};
            copyText(name, 128, "none of its texts");
            plugin.controller->getParamValueByString(program, name, &value);
        },
        [&] {
            UnitInfo unit{};
            plugin.units->getUnitInfo(0, &unit);
        },
        [&] {
            ProgramListInfo list{};
            plugin.units->getProgramListInfo(0, &list);
        },
        [&] {
            ProgramListInfo list{};
            plugin.units->getProgramListInfo(0, &list);
            plugin.units->getProgramName(list.id, 0, text);
        },
    };
    int index = 0;
    for (const auto& lookUp : lookUps) {
        index = index == 0 ? 1 : 0;
        ASSERT_EQ(chooseUnderTheHostLock(index), kResultOk);
        const int before = restarts.taken;
        lookUp();
        EXPECT_EQ(restarts.taken, before + 1) << "look-up " << (&lookUp - lookUps);
    }
    EXPECT_EQ(restarts.stalled, 0);
}

TEST_P(Vst3Restart, ChosenOnAnotherThreadComesOnTheHostsThread) {
    // A program change the host hands the controller on its audio thread (from a MIDI
    // program change, say): nothing goes to the host there.
    std::thread audio([&] { chooseUnderTheHostLock(steps); });
    audio.join();
    EXPECT_EQ(restarts.taken + restarts.stalled, 0);
    // Nor at a look-up on that thread.
    std::thread again([&] { plugin.controller->getParameterCount(); });
    again.join();
    EXPECT_EQ(restarts.taken + restarts.stalled, 0);
    plugin.controller->getParameterCount();
    EXPECT_EQ(restarts.stalled, 0);
    EXPECT_EQ(restarts.taken, 1);
    EXPECT_EQ(restarts.thread, std::this_thread::get_id());
}

TEST_P(Vst3Restart, NoneForAChangeThroughProcessingOrForTheSameProgram) {
    // The program in a block's changes: the host sent it, and reads the values itself.
    plugin.start();
    ASSERT_EQ(plugin.flush({{program, 0, 1.0}}), kResultOk);
    plugin.controller->getParameterCount();
    EXPECT_EQ(restarts.taken + restarts.stalled, 0);
    ASSERT_EQ(chooseUnderTheHostLock(steps), kResultOk) << "the program it has already";
    plugin.controller->getParameterCount();
    EXPECT_EQ(restarts.taken + restarts.stalled, 0);
}

INSTANTIATE_TEST_SUITE_P(EachPlugin, Vst3Restart, testing::ValuesIn(kLibraries),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
