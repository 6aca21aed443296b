/*
 * Converts text between UTF-8 and the fixed-size fields of the interface, and identifiers from raw
 * bytes to numbers and hex digits. Text going into UTF-16 fields is decoded one code point at a
 * time and split into surrogate pairs where needed; utf8Of makes the opposite journey. Bad input
 * never stops a conversion: it turns into U+FFFD. The functions keep no state between calls.
 */
#include "vst3/vst3_text.h"

#include <cstdio>

namespace vst3 {

namespace {

// The next code point of UTF-8 text; malformed bytes become U+FFFD, one at a time.
char32_t nextCodePoint(const unsigned char*& text) {
    const unsigned char lead = *text++;
    if (lead < 0x80) return lead;
    // Counts the bytes that follow: C2 to DF one, E0 to EF two, F0 to F4 three. Stray continuation
    // bytes and C0 and C1, which could only start overlong forms, give -1. F5 and above also come
    // out as 2, so the next line rejects them by value.
    int more = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (more < 0 || lead >= 0xF5) return 0xFFFD;
    // Keeps the payload bits of the lead byte: masks 0x1F, 0x0F and 0x07 for one, two and three
    // following bytes.
    char32_t point = lead & (0x3F >> more);
    const unsigned char* at = text;
    for (int i = 0; i < more; ++i, ++at) {
        // The terminating zero fails this test too, so a sequence cut off by the end of the text
        // is never read past it.
        if ((*at & 0xC0) != 0x80) return 0xFFFD;
        point = point << 6 | (*at & 0x3F);
    }
    // The smallest value each length may encode. E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (point < smallest[more] || point > 0x10FFFF || (point >= 0xD800 && point < 0xE000))
        return 0xFFFD;
    // Only a valid sequence moves the caller past its following bytes; after an error, decoding
    // resumes right behind the lead byte.
    text = at;
    return point;
}

// Expects a valid code point, which utf8Of ensures by replacing lone surrogates first. U+00E9
// becomes C3 A9.
void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

void copyText(char8* field, std::size_t size, const char* text) {
    if (!field || size == 0) return;
    std::size_t length = 0;
    if (text)
        while (length + 1 < size && text[length]) ++length;
    std::memcpy(field, text ? text : "", length);
    // Writes the terminator as well: length is at most size - 1, so at least one byte is left to
    // zero.
    std::memset(field + length, 0, size - length);
}

void copyText(char16* field, std::size_t size, const char* text) {
    if (!field || size == 0) return;
    std::size_t used = 0;
    const auto* at = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*at) {
        const char32_t point = nextCodePoint(at);
        const std::size_t units = point >= 0x10000 ? 2 : 1;
        // Reserves one unit for the terminator and keeps pairs whole: with size 4 and 2 units
        // used, a pair would need 5, so the text ends here.
        if (used + units + 1 > size) break;
        if (units == 2) {
            // U+1F600 less 0x10000 is 0xF600: its upper ten bits give D83D, its lower ten DE00.
            field[used++] = static_cast<char16>(0xD800 + ((point - 0x10000) >> 10));
            field[used++] = static_cast<char16>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            field[used++] = static_cast<char16>(point);
        }
    }
    for (std::size_t i = used; i < size; ++i) field[i] = 0;
}

std::string utf8Of(const char16* text, std::size_t size) {
    std::string out;
    if (!text) return out;
    for (std::size_t i = 0; i < size && text[i]; ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < size && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // The low half was consumed with the high one.
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

UidNumbers uidNumbers(const int8* bytes, UidLayout layout) {
    unsigned char plain[16];
    for (int i = 0; i < 16; ++i) plain[i] = static_cast<unsigned char>(bytes[i]);
    if (layout == UidLayout::com) {
        // In the COM layout the first number is stored with its 4 bytes reversed and the next two
        // 16-bit parts with theirs swapped; the last 8 bytes are the same in both. Bytes 1C 81 4D
        // 7A thus read as 7A4D811C.
        const int order[8] = {3, 2, 1, 0, 5, 4, 7, 6};
        for (int i = 0; i < 8; ++i) plain[i] = static_cast<unsigned char>(bytes[order[i]]);
    }
    UidNumbers numbers{};
    for (int w = 0; w < 4; ++w)
        for (int b = 0; b < 4; ++b) numbers.l[w] = numbers.l[w] << 8 | plain[4 * w + b];
    return numbers;
}

std::string uidText(const int8* bytes, UidLayout layout) {
    const UidNumbers numbers = uidNumbers(bytes, layout);
    // 32 digits and the terminator.
    char text[33];
    std::snprintf(text, sizeof text, "%08X%08X%08X%08X", static_cast<unsigned>(numbers.l[0]),
                  static_cast<unsigned>(numbers.l[1]), static_cast<unsigned>(numbers.l[2]),
                  static_cast<unsigned>(numbers.l[3]));
    return text;
}

}  // namespace vst3
