/*
 * Copies a table's word, picked by the truncated value, into the caller's text buffer.
 */
#include "frame/captions.h"

#include <cstring>

#include "frame/formatters.h"

void captionToString(const CaptionTable& table, float value, char* text) {
    const int index = truncateToInt(value);
    if (index >= 0 && index < table.count) std::strcpy(text, table.words[index]);
}
