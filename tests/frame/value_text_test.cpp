// The host-side value texts: exactly eight characters, truncated, never rounded.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "vst/audioeffect.h"

namespace {

// Each row names one of two conversions, a number and the text it must give; the one parameterised
// test runs the conversion into a buffer filled with '#' and compares. The rows cover truncation
// (0.29f gives 0.289999), the last numbers that still fit, and the padded words for infinity, NaN
// and the decibels of zero or less.
struct ValueTextCase {
    bool decibels;
    float value;
    const char* text;
};

void PrintTo(const ValueTextCase& c, std::ostream* out) {
    *out << (c.decibels ? "dB2string(" : "float2string(") << c.value << ")";
}

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// 99999992 is the largest float below 100000000, so these two rows pin where " Huge!  " begins. A
// minus sign takes one of the eight characters, so on the negative side -10000000 is already too
// long.
const ValueTextCase valueTextCases[] = {
    {false, 0.0f, "0.000000"},         {false, 0.5f, "0.500000"},
    {false, 1.0f, "1.000000"},         {false, -1.0f, "-1.00000"},
    {false, 100.0f, "100.0000"},       {false, 123.456f, "123.4560"},
    {false, 400.0f, "400.0000"},       {false, 0.001f, "0.001000"},
    {false, 0.29f, "0.289999"},        {false, -0.0f, "0.000000"},
    {false, 1234567.0f, "1234567."},   {false, -123456.0f, "-123456."},
    {false, 12345678.0f, "12345678"},  {false, -9999999.0f, "-9999999"},
    {false, 99999992.0f, "99999992"},  {false, 100000000.0f, " Huge!  "},
    {false, -10000000.0f, " Huge!  "}, {false, inf, " Huge!  "},
    {false, -inf, " Huge!  "},         {false, nan, "  NaN   "},
    {false, 1e-30f, "0.000000"},       {true, 1.0f, "0.000000"},
    {true, 0.5f, "-6.02059"},          {true, 2.0f, "6.020599"},
    {true, 0.25f, "-12.0411"},         {true, 0.0f, "  -oo   "},
    {true, -1.0f, "  -oo   "},         {true, nan, "  -oo   "},
    {true, inf, " Huge!  "},
};

class HostValueText : public testing::TestWithParam<ValueTextCase> {};

TEST_P(HostValueText, WritesEightCharactersAndTheTerminator) {
    const ValueTextCase& c = GetParam();
    char text[32];
    std::memset(text, '#', sizeof text);
    if (c.decibels)
        AudioEffect::dB2string(c.value, text);
    else
        AudioEffect::float2string(c.value, text);
    EXPECT_STREQ(text, c.text) << (c.decibels ? "dB2string(" : "float2string(") << c.value << ")";
    // The text fills text[0] to text[7] and its terminator text[8], so text[9] is the first byte
    // that must still hold the '#'.
    EXPECT_EQ(text[9], '#') << "wrote past the text and its terminator";
}

INSTANTIATE_TEST_SUITE_P(Table, HostValueText, testing::ValuesIn(valueTextCases));

}  // namespace
