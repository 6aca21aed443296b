/*
 * Turns an effect's state into bytes and back. Saving writes the header, the values and the names
 * in one fixed order, which effectStateSize and loadEffectState both rely on. Loading runs every
 * check first and only then touches the effect. The values are those of the current program; of
 * the other programs only the names are kept.
 */
#include "formats/adapter/effect_state.h"

#include <cmath>
#include <cstring>

namespace {

const char kMagic[4] = {'K', 'i', 'v', 'S'};
constexpr std::size_t kNameBytes = kVstMaxProgNameLen;
// The mark and five words: 24 bytes.
constexpr std::size_t kHeaderBytes = 4 + 5 * 4;

// Shifts give the lowest byte first on any machine: 1 becomes 1, 0, 0, 0.
void putWord(std::vector<uint8_t>& out, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(word >> shift));
}

uint32_t wordAt(const uint8_t* data) {
    return static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
           static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
}

// Copies the bits unchanged, so a value comes back exactly as it was saved.
uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

std::vector<uint8_t> saveEffectState(EffectInstance& effect) {
    const int programs = effect.programCount();
    const int parameters = effect.parameterCount();
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    putWord(out, kEffectStateVersion);
    putWord(out, static_cast<uint32_t>(effect.description().uniqueID));
    putWord(out, static_cast<uint32_t>(programs));
    putWord(out, static_cast<uint32_t>(parameters));
    putWord(out, static_cast<uint32_t>(effect.program()));
    for (int i = 0; i < parameters; ++i) putWord(out, bitsOf(effect.parameter(i)));
    char name[kNameBytes + 40];
    for (int p = 0; p < programs; ++p) {
        // Cleared for each program, so the bytes after a short name are zeros and not the rest of
        // the previous one.
        std::memset(name, 0, sizeof name);
        effect.programName(p, name);
        // Cuts a longer name so that its field ends in the zero byte loading insists on.
        name[kNameBytes - 1] = 0;
        out.insert(out.end(), name, name + kNameBytes);
    }
    return out;
}

std::size_t effectStateSize(EffectInstance& effect) {
    return kHeaderBytes + 4 * static_cast<std::size_t>(effect.parameterCount()) +
           kNameBytes * static_cast<std::size_t>(effect.programCount());
}

StateLoad loadEffectState(EffectInstance& effect, const uint8_t* data, std::size_t size) {
    if (!data || size < kHeaderBytes || std::memcmp(data, kMagic, 4) != 0)
        return StateLoad::damaged;
    // Tested before the other fields, since a later version may lay them out differently.
    if (wordAt(data + 4) > kEffectStateVersion) return StateLoad::laterVersion;
    if (wordAt(data + 4) == 0) return StateLoad::damaged;
    if (wordAt(data + 8) != static_cast<uint32_t>(effect.description().uniqueID))
        return StateLoad::otherPlugin;
    const uint32_t programs = wordAt(data + 12);
    const uint32_t parameters = wordAt(data + 16);
    const int32_t current = static_cast<int32_t>(wordAt(data + 20));
    if (programs != static_cast<uint32_t>(effect.programCount()) ||
        parameters != static_cast<uint32_t>(effect.parameterCount()) || current < 0 ||
        static_cast<uint32_t>(current) >= programs)
        return StateLoad::damaged;
    // The counts equal the effect's own by now. One program and three parameters need 24 + 12 + 24
    // = 60 bytes, no more and no less.
    if (size != kHeaderBytes + parameters * 4 + programs * kNameBytes) return StateLoad::damaged;
    const uint8_t* values = data + kHeaderBytes;
    const auto* names = reinterpret_cast<const char*>(values + parameters * 4);
    for (uint32_t i = 0; i < parameters; ++i)
        if (!std::isfinite(floatOf(wordAt(values + 4 * i)))) return StateLoad::damaged;
    for (uint32_t p = 0; p < programs; ++p)
        if (!std::memchr(names + p * kNameBytes, 0, kNameBytes)) return StateLoad::damaged;

    char name[kNameBytes + 40];
    for (uint32_t p = 0; p < programs; ++p) {
        effect.programName(static_cast<int>(p), name);
        // Renaming works on the current program only, so each changed name needs a program switch;
        // equal names are passed over without one.
        if (std::strcmp(name, names + p * kNameBytes) == 0) continue;
        effect.setProgram(static_cast<int>(p));
        effect.setProgramName(names + p * kNameBytes);
    }
    // Comes before the values, as switching programs can replace the parameters with the program's
    // own.
    effect.setProgram(current);
    for (uint32_t i = 0; i < parameters; ++i)
        effect.setParameter(static_cast<int>(i), floatOf(wordAt(values + 4 * i)));
    return StateLoad::loaded;
}
