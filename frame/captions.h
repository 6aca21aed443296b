// Caption words that editors show in text displays: the display's value is the index of
// the word in its plug-in's table (each plug-in's layout holds its words).
#pragma once

struct CaptionTable {
    const char* const* words;
    int count;
};

template <int N>
constexpr CaptionTable captionTableOf(const char* const (&words)[N]) {
    return CaptionTable{words, N};
}

// The word at the truncated value, or an empty text where the table has none.
void captionToString(const CaptionTable& table, float value, char* text);

// A display formatter for one plug-in's table.
template <const CaptionTable& table>
void labelToString(float value, char* text) {
    captionToString(table, value, text);
}
