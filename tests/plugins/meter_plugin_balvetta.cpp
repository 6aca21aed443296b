/*
 * Binds the adapter's functions for this effect into one constant, marked as asking for latency
 * again at suspend.
 */
#include "controller/balvetta_effect.h"
#include "tests/plugins/meter_plugins.h"

const MeterPlugin balvettaMeter = {"Kiv_Balvetta", MeterAdapter<BalvettaEffect>::make,
                                   MeterAdapter<BalvettaEffect>::midSide,
                                   MeterAdapter<BalvettaEffect>::latencyBlocks, true};
