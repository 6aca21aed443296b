/*
 * Fills one constant with this effect's adapter functions; its false flag expects suspend to keep
 * the constructed delay.
 */
#include "enhancer/spatiora_effect.h"
#include "tests/plugins/meter_plugins.h"

const MeterPlugin spatioraMeter = {"Kiv_Spatiora", MeterAdapter<SpatioraEffect>::make,
                                   MeterAdapter<SpatioraEffect>::midSide,
                                   MeterAdapter<SpatioraEffect>::latencyBlocks, false};
