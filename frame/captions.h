// Caption words that editors show in value displays: the display's value is the index
// of the word in its plug-in's table.
#pragma once

struct CaptionTable {
    const char* const* words;
    int count;
};

extern const CaptionTable lumaphaseCaptions;
extern const CaptionTable spatioraCaptions;
extern const CaptionTable balvettaCaptions;
extern const CaptionTable dualmiraCaptions;

// The word at the truncated value, or an empty text where the table has none.
void captionToString(const CaptionTable& table, float value, char* text);

// A display formatter for one plug-in's table.
template <const CaptionTable& table>
void labelToString(float value, char* text) {
    captionToString(table, value, text);
}
