// The export of a .clap file: the data object clap_entry, its only exported symbol, for
// one plug-in record.
#pragma once

#include "formats/clap/clap_module.h"

// To be used once in a library, at file scope, since it defines clap_entry. The unnamed namespace
// keeps the module and its three functions private to the source file, while extern "C" and the
// default visibility keep the entry's name plain and exported for the host to look up. The module
// object is constructed as the library loads; its init waits until the host calls kivClapInit. The
// entry's fields are filled by position: version, init, deinit, factory.
#define KIV_CLAP_ENTRY(record)                                                               \
    namespace {                                                                              \
    ClapModule kivClapModule(record);                                                        \
    bool CLAP_CALL kivClapInit(const char* path) {                                           \
        (void)path;                                                                          \
        return kivClapModule.init();                                                         \
    }                                                                                        \
    void CLAP_CALL kivClapDeinit() {                                                         \
        kivClapModule.deinit();                                                              \
    }                                                                                        \
    const void* CLAP_CALL kivClapFactory(const char* id) {                                   \
        return kivClapModule.factory(id);                                                    \
    }                                                                                        \
    }                                                                                        \
    extern "C" __attribute__((visibility("default"))) const clap_plugin_entry clap_entry = { \
        kClapVersion, kivClapInit, kivClapDeinit, kivClapFactory};
