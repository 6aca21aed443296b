// The positions of a delay line between the host's threads and the audio thread.
#include "dsp/delay_positions.h"

#include <gtest/gtest.h>

namespace {

// A base frequency set while a block runs stands; the block's own advance is dropped.
TEST(DelayPositions, AChangeDuringABlockIsNotOverwritten) {
    DelayPositions positions;
    positions.set({166, 0});
    DelayCursor untouched(positions, 4095);
    for (int i = 0; i < 10; ++i) untouched.next();
    untouched.finish();
    EXPECT_EQ(positions.get().write, 176);
    EXPECT_EQ(positions.get().read, 10);

    DelayCursor interrupted(positions, 4095);
    for (int i = 0; i < 10; ++i) interrupted.next();
    positions.set({44, 0});  // setParameter on another thread
    interrupted.finish();
    EXPECT_EQ(positions.get().write, 44);
    EXPECT_EQ(positions.get().read, 0);
}

TEST(DelayPositions, ABlockWrapsPositionsWithItsMask) {
    DelayPositions positions;
    positions.set({4095 + 4096, 4094});
    DelayCursor cursor(positions, 4095);
    EXPECT_EQ(cursor.write, 4095);
    cursor.next();
    cursor.next();
    EXPECT_EQ(cursor.write, 1);
    EXPECT_EQ(cursor.read, 0);
}

}  // namespace
