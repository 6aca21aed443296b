/*
 * Fills sixteen bytes with tag, ID and lower-case name, packs them into four big-endian words and
 * leaves the layout in memory to uidOf.
 */
#include "formats/vst3/vst3_class_id.h"

#include <cctype>

vst3::Uid vst3ClassId(int32_t uniqueId, const char* effectName, vst3::UidLayout layout) {
    unsigned char bytes[16] = {'V', 'S', 'T'};
    const auto id = static_cast<uint32_t>(uniqueId);
    // Highest byte first, so 0x41424344 gives 'A', 'B', 'C', 'D'.
    for (int b = 0; b < 4; ++b) bytes[3 + b] = static_cast<unsigned char>(id >> (24 - 8 * b));
    // A null or short name leaves the remaining bytes zero.
    for (int i = 0; i < 9 && effectName && effectName[i]; ++i)
        bytes[7 + i] =
            static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(effectName[i])));
    uint32_t words[4] = {};
    for (int w = 0; w < 4; ++w)
        for (int b = 0; b < 4; ++b) words[w] = words[w] << 8 | bytes[4 * w + b];
    return vst3::uidOf(words[0], words[1], words[2], words[3], layout);
}
