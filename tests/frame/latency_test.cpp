// The display delay in blocks derived from the host's output latency and block size.
#include <gtest/gtest.h>

#include "frame/effect_description.h"

namespace {

// Checks latencyBlocksFor under two rules. The table shows how a rule works: latency and block
// must both be above its first number, or the second number is the answer; otherwise latency
// divided by block, cut to a whole number, is held to the third.
const LatencyRule analyserRule = {0, 25, 52};
const LatencyRule otherRule = {1, 20, 255};

struct LatencyCase {
    const LatencyRule* rule;
    VstInt32 latency, block, blocks;
};

void PrintTo(const LatencyCase& c, std::ostream* out) {
    *out << c.latency << "/" << c.block << (c.rule == &analyserRule ? " analyser" : "");
}

// Latency 512 with blocks of 1 tells the rules apart: analyserRule divides and holds 512 to 52,
// while otherRule does not accept a block of 1 and answers 20.
const LatencyCase latencyCases[] = {
    {&analyserRule, 2048, 512, 4},    {&otherRule, 2048, 512, 4},      {&analyserRule, 100, 512, 0},
    {&otherRule, 100, 512, 0},        {&analyserRule, 0, 512, 25},     {&otherRule, 0, 512, 20},
    {&analyserRule, 1000000, 64, 52}, {&otherRule, 1000000, 64, 255},  {&analyserRule, 512, 1, 52},
    {&otherRule, 512, 1, 20},         {&otherRule, 1, 512, 20},        {&analyserRule, 1, 512, 0},
    {&otherRule, 4096, 512, 8},       {&otherRule, 100000, 16, 255},   {&otherRule, -4096, 512, 20},
    {&analyserRule, 4096, -512, 25},  {&otherRule, INT32_MAX, 2, 255},
};

class LatencyBlocks : public testing::TestWithParam<LatencyCase> {};

TEST_P(LatencyBlocks, FollowTheRule) {
    const LatencyCase& c = GetParam();
    EXPECT_EQ(latencyBlocksFor(*c.rule, c.latency, c.block), c.blocks)
        << "latency " << c.latency << ", block " << c.block
        << (c.rule == &analyserRule ? " (analyser)" : "");
}

INSTANTIATE_TEST_SUITE_P(Table, LatencyBlocks, testing::ValuesIn(latencyCases));

}  // namespace
