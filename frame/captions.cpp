#include "frame/captions.h"

#include <cstring>

#include "frame/formatters.h"

namespace {

const char* const lumaphaseWords[] = {"L", "S", "R", "M", "level"};
const char* const spatioraWords[] = {"S", "M", "depth", "freq", "emph", "width"};
const char* const balvettaWords[] = {"S",    "M",     "L",      "R",     "width",
                                     "gain", "balan", "stabil", "center"};
const char* const dualmiraWords[] = {"S", "M", "depth", "freq", "emph"};

template <int N>
constexpr CaptionTable tableOf(const char* const (&words)[N]) {
    return CaptionTable{words, N};
}

}  // namespace

const CaptionTable lumaphaseCaptions = tableOf(lumaphaseWords);
const CaptionTable spatioraCaptions = tableOf(spatioraWords);
const CaptionTable balvettaCaptions = tableOf(balvettaWords);
const CaptionTable dualmiraCaptions = tableOf(dualmiraWords);

void captionToString(const CaptionTable& table, float value, char* text) {
    const int index = truncateToInt(value);
    if (index >= 0 && index < table.count) std::strcpy(text, table.words[index]);
}
