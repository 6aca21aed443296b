// The editor value texts and the caption rule, input by input.
#include "frame/formatters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "frame/captions.h"

namespace {

// Runs each formatter on single values and compares the text it writes. The rows of formatterCases
// carry a function pointer of this type, made by the CASE macro, and format calls it on a prepared
// buffer. Caption lookup has the same signature because its table is a template argument, here a
// small one of three words. truncateToInt is checked directly at the end.
typedef void (*Formatter)(float, char*);

struct FormatterCase {
    Formatter formatter;
    const char* formatterName;
    float value;
    const char* text;
};

void PrintTo(const FormatterCase& c, std::ostream* out) {
    *out << c.formatterName << "(" << c.value << ")";
}

// Formats as a display does: into a 256-byte buffer whose first byte was cleared.
std::string format(Formatter formatter, float value) {
    char text[256];
    // The x bytes would show up behind a text that was written without its terminator.
    std::memset(text, 'x', sizeof text);
    // A formatter that writes nothing then reads as an empty text, the answer expected for a label
    // index outside the table.
    text[0] = 0;
    formatter(value, text);
    return text;
}

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// A caption table of three words: the words of the plug-ins' own tables are checked with
// their layouts.
const char* const testWords[] = {"zero", "one", "two"};
const CaptionTable testCaptions = captionTableOf(testWords);

// #f keeps the formatter's name as written, for the messages. A formatter with two template
// arguments would need parentheses or an alias, as the macro splits its arguments at the comma.
#define CASE(f, value, text) \
    FormatterCase {          \
        f, #f, value, text   \
    }

// Numbers are cut, not rounded. 0.29f is slightly below 0.29, so 100 times it is 28.9999992 and
// gives 28%; in float arithmetic the product would round to 29. 0.001f is slightly above 0.001, so
// its level is just short of -60 and gives -59. 1.1e-8f still has a number, 1e-8f is already -oo.
// A label index of -0.5 is cut to 0, while -1 has no label.
const FormatterCase formatterCases[] = {
    CASE(percentToString, 0.0f, "0%"),
    CASE(percentToString, 0.005f, "0%"),
    CASE(percentToString, 0.07f, "7%"),
    CASE(percentToString, 0.29f, "28%"),
    CASE(percentToString, 0.5f, "50%"),
    CASE(percentToString, 0.57f, "56%"),
    CASE(percentToString, 0.999f, "99%"),
    CASE(percentToString, 1.0f, "100%"),
    CASE(percentToString, 4.0f, "400%"),
    CASE(percentToString, -0.29f, "-28%"),
    CASE(percentToString, nan, "0%"),
    CASE(percentToString, inf, "2147483647%"),
    CASE(percentToString, -inf, "-2147483648%"),
    CASE(decibelToString, 1.0f, "0 dB"),
    CASE(decibelToString, 0.9f, "0 dB"),
    CASE(decibelToString, 0.99f, "0 dB"),
    CASE(decibelToString, 1.12f, "0 dB"),
    CASE(decibelToString, 0.5f, "-6 dB"),
    CASE(decibelToString, 2.0f, "6 dB"),
    CASE(decibelToString, 0.001f, "-59 dB"),
    CASE(decibelToString, 1.1e-8f, "-159 dB"),
    CASE(decibelToString, 1e-8f, "-oo dB"),
    CASE(decibelToString, 0.0f, "-oo dB"),
    CASE(decibelToString, -1.0f, "-oo dB"),
    CASE(decibelToString, nan, "-oo dB"),
    CASE(decibelToString, inf, "2147483647 dB"),
    CASE(decibelNumberToString, 1.0f, "0"),
    CASE(decibelNumberToString, 0.5f, "-6"),
    CASE(decibelNumberToString, 2.0f, "6"),
    CASE(decibelNumberToString, 0.001f, "-59"),
    CASE(decibelNumberToString, 1.1e-8f, "-159"),
    CASE(decibelNumberToString, 1e-8f, "-oo"),
    CASE(decibelNumberToString, -3.0f, "-oo"),
    CASE(decibelNumberToString, nan, "-oo"),
    CASE(frequencyToString, 10.0f, "10Hz"),
    CASE(frequencyToString, 20.0f, "20Hz"),
    CASE(frequencyToString, 999.9f, "999Hz"),
    CASE(frequencyToString, 1000.0f, "1.0kHz"),
    CASE(frequencyToString, 1050.0f, "1.0kHz"),
    CASE(frequencyToString, 1100.0f, "1.1kHz"),
    CASE(frequencyToString, 1234.5f, "1.2kHz"),
    CASE(frequencyToString, 12345.0f, "12.3kHz"),
    CASE(frequencyToString, 22050.0f, "22.0kHz"),
    CASE(frequencyToString, 999999999.0f, "1000000.0kHz"),
    CASE(frequencyToString, nan, "0Hz"),
    CASE(labelToString<testCaptions>, 1.0f, "one"),
    CASE(labelToString<testCaptions>, 1.9f, "one"),
    CASE(labelToString<testCaptions>, -0.5f, "zero"),
    CASE(labelToString<testCaptions>, -1.0f, ""),
    CASE(labelToString<testCaptions>, 2.0f, "two"),
    CASE(labelToString<testCaptions>, 3.0f, ""),
    CASE(labelToString<testCaptions>, nan, "zero"),
    CASE(labelToString<testCaptions>, 1e30f, ""),
};

class FormatterText : public testing::TestWithParam<FormatterCase> {};

TEST_P(FormatterText, WritesTheExpectedText) {
    const FormatterCase& c = GetParam();
    // format returns a std::string, so this compares the characters and not two pointers.
    EXPECT_EQ(format(c.formatter, c.value), c.text) << c.formatterName << "(" << c.value << ")";
}

// Without a naming function the cases are numbered by row; PrintTo tells which formatter and value
// a number stands for.
INSTANTIATE_TEST_SUITE_P(Table, FormatterText, testing::ValuesIn(formatterCases));

TEST(TruncateToInt, TruncatesTowardZeroAndHoldsTheRange) {
    EXPECT_EQ(truncateToInt(2.9), 2);
    EXPECT_EQ(truncateToInt(-2.9), -2);
    EXPECT_EQ(truncateToInt(std::nan("")), 0);
    // Converting a double outside the range of int is undefined in C++, so the limits have to be
    // applied before the conversion.
    EXPECT_EQ(truncateToInt(1e300), INT32_MAX);
    EXPECT_EQ(truncateToInt(-1e300), INT32_MIN);
    // A double holds this value exactly; a float would round it to 2147483648, beyond the range.
    EXPECT_EQ(truncateToInt(2147483646.5), 2147483646);
}

}  // namespace
