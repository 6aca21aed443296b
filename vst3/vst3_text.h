// Texts as the interface carries them: zero-terminated 8-bit fields and UTF-16 fields
// (String128 and the like) of a fixed size, with the rest of each field zeroed, and the
// 32-digit text form of an identifier.
#pragma once

#include <cstddef>
#include <string>

#include "vst3/vst3_base.h"

namespace vst3 {

// Copies text into a field of size bytes, cut to fit with its terminator.
void copyText(char8* field, std::size_t size, const char* text);
template <std::size_t N>
void copyText(char8 (&field)[N], const char* text) {
    copyText(field, N, text);
}

// UTF-8 text as UTF-16 into a field of size units, cut to fit at a whole character.
void copyText(char16* field, std::size_t size, const char* text);
template <std::size_t N>
void copyText(char16 (&field)[N], const char* text) {
    copyText(field, N, text);
}

// UTF-16 text of at most size units (ending at its first zero unit) as UTF-8; units that
// make no character become U+FFFD.
std::string utf8Of(const char16* text, std::size_t size);

// The four numbers of an identifier, eight hex digits each, as every platform prints them.
std::string uidText(const int8* bytes, UidLayout layout = kPlatformUidLayout);

}  // namespace vst3
