/*
 * Moves an effect's saved state between a byte buffer and a host's stream. The stream may handle
 * fewer bytes a call than asked, so both directions loop and carry on from the bytes already done.
 */
#include "formats/vst3/vst3_state_stream.h"

#include <vector>

#include "formats/adapter/effect_state.h"

bool writeEffectState(EffectInstance& effect, vst3::IBStream& stream) {
    std::vector<uint8_t> bytes = saveEffectState(effect);
    std::size_t done = 0;
    while (done < bytes.size()) {
        vst3::int32 written = 0;
        const auto asked = static_cast<vst3::int32>(bytes.size() - done);
        // A count of 0 would repeat the loop forever, and one above asked would push done past the
        // buffer's end.
        if (stream.write(bytes.data() + done, asked, &written) != vst3::kResultOk || written <= 0 ||
            written > asked)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

StreamLoad readEffectState(EffectInstance& effect, vst3::IBStream& stream, bool emptyIsNone) {
    const std::size_t expected = effectStateSize(effect);
    std::vector<uint8_t> bytes(expected);
    std::size_t got = 0;
    while (got < expected) {
        vst3::int32 read = 0;
        const auto asked = static_cast<vst3::int32>(expected - got);
        // A stream that ends early only stops the loop; loadEffectState then judges the shorter
        // length.
        if (stream.read(bytes.data() + got, asked, &read) != vst3::kResultOk || read <= 0 ||
            read > asked)
            break;
        got += static_cast<std::size_t>(read);
    }
    if (got == 0 && emptyIsNone) return StreamLoad::nothing;
    return loadEffectState(effect, bytes.data(), got) == StateLoad::loaded ? StreamLoad::loaded
                                                                           : StreamLoad::refused;
}
