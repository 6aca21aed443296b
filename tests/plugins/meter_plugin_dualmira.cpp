/*
 * Fills one constant with this effect's adapter functions; its true flag expects a fresh latency
 * query at suspend.
 */
#include "msstereo/dualmira_effect.h"
#include "tests/plugins/meter_plugins.h"

const MeterPlugin dualmiraMeter = {"Kiv_Dualmira", MeterAdapter<DualmiraEffect>::make,
                                   MeterAdapter<DualmiraEffect>::midSide,
                                   MeterAdapter<DualmiraEffect>::latencyBlocks, true};
