/*
 * Labels the stereo pins and turns a host latency into a capped display delay.
 */
#include "frame/effect_frame.h"

bool describePin(VstInt32 index, const char* direction, VstPinProperties* properties) {
    if (index < 0 || index > 1) return false;
    std::snprintf(properties->label, sizeof properties->label, "My %1d %s",
                  static_cast<int>(index) + 1, direction);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

VstInt32 latencyBlocksFor(const LatencyRule& rule, VstInt32 latency, VstInt32 block) {
    // Only whole blocks count: with usableAbove 0 and limit 8, 1000 samples in blocks of 256 give
    // 3.
    const VstInt32 blocks =
        latency > rule.usableAbove && block > rule.usableAbove ? latency / block : rule.fallback;
    return blocks > rule.limit ? rule.limit : blocks;
}
