// Processing allocates nothing: every plug-in, loaded as a host loads it, runs blocks of
// every size through processReplacing and process while a replaced global operator new
// counts what is allocated.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/test_host.h"

namespace {

std::atomic<long> allocations{0};
std::atomic<bool> counting{false};

}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct PathCase {
    const char* library;
    int parameter;  // set to value before the blocks, -1 for none
    float value;
};

// Every processing path: the analyser, the enhancer's three modes and bypass, the
// controller and its bypass, the M-S plug-in.
const PathCase paths[] = {
    {"Kiv_Lumaphase", 2, 1.0f}, {"Kiv_Spatiora", 5, 0.0f},  {"Kiv_Spatiora", 5, 1.0f},
    {"Kiv_Spatiora", 5, 2.0f},  {"Kiv_Spatiora", 3, 0.0f},  {"Kiv_Balvetta", -1, 0.0f},
    {"Kiv_Balvetta", 5, 0.0f},  {"Kiv_Dualmira", -1, 0.0f},
};

TEST(AudioThread, ProcessingAllocatesNothing) {
    for (const PathCase& path : paths) {
        SCOPED_TRACE(testing::Message() << path.library << " parameter " << path.parameter);
        std::unique_ptr<PluginHost> host = loadPlugin(path.library);
        ASSERT_TRUE(host);
        host->start(44100.0f, 4096);
        if (path.parameter >= 0) host->setParameter(path.parameter, path.value);
        StereoBuffer in = testSignal(4096), out(4096);
        allocations = 0;
        counting = true;
        for (int frames : {1, 32, 333, 512, 4096})
            for (int block = 0; block < 4; ++block) {
                host->processReplacing(in.channels(), out.channels(), frames);
                host->process(in.channels(), out.channels(), frames);
                host->processReplacing(in.channels(), in.channels(), frames);  // in place
            }
        counting = false;
        EXPECT_EQ(allocations.load(), 0);
    }
}

// The counter sees what a plug-in allocates, so a zero above means something: opening the
// editor makes its frame and views inside the plug-in, and the host's dispatch allocates
// nothing of its own.
TEST(AudioThread, TheCounterSeesAPluginsAllocations) {
    std::unique_ptr<PluginHost> host = loadPlugin("Kiv_Dualmira");
    ASSERT_TRUE(host);
    allocations = 0;
    counting = true;
    host->dispatch(effEditOpen);
    counting = false;
    host->dispatch(effEditClose);
    EXPECT_GT(allocations.load(), 0) << "the editor's frame and views";
}

}  // namespace
