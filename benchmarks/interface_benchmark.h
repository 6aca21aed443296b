// Each plug-in through every plug-in interface it is built for, against its VST 2
// processReplacing timed alternately in the same case: the cases are named
// "interface: <library> <way>/<frames>" and carry the counter "ratio".
#pragma once

extern const char* const kInterfaceCasePrefix;
constexpr int kInterfaceBlockSize = 512;

void registerInterfaceBenchmarks();
