// The preset-discovery factory: how a host indexes a plug-in's presets without an instance.
// A provider declares where presets live (here inside the plug-in itself) and then, asked
// for a location's metadata, names each preset with the key that loads it.
#pragma once

#include "clap/clap_abi.h"

extern "C" {

// Describes files a host can look for; the indexer receives it by pointer through
// declare_filetype.
struct clap_preset_discovery_filetype {
    const char* name;
    const char* description;     // may be null
    const char* file_extension;  // without the dot; empty: any file
};
// The two numbers are the sizes with 8-byte and with 4-byte pointers: three pointers make 24 and
// 12.
CLAP_SIZE(clap_preset_discovery_filetype, 24, 12);

// kind decides how location is read, so the two must agree.
struct clap_preset_discovery_location {
    // Takes the CLAP_PRESET_DISCOVERY_IS_ bits defined at the end.
    uint32_t flags;
    const char* name;
    // One of the two CLAP_PRESET_DISCOVERY_LOCATION_ values.
    uint32_t kind;
    const char* location;  // a path for files; null for presets inside the plug-in
};
CLAP_SIZE(clap_preset_discovery_location, 32, 16);
// With 8-byte pointers the 4-byte flags are followed by four bytes of padding, so name sits at 8;
// with 4-byte pointers it follows directly at 4. The same happens between kind and location (16 to
// 24, but 8 to 12).
CLAP_OFFSET(clap_preset_discovery_location, name, 8, 4);
CLAP_OFFSET(clap_preset_discovery_location, kind, 16, 8);
CLAP_OFFSET(clap_preset_discovery_location, location, 24, 12);

// Declared without members because declare_soundpack only passes a pointer to it; code that fills
// one in needs the full definition first.
struct clap_preset_discovery_soundpack;

// The host's indexer, which the provider tells its locations (from provider->init on).
struct clap_preset_discovery_indexer {
    struct clap_version clap_version;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    // For the host's own use; a provider passes the indexer along and leaves this untouched.
    void* indexer_data;
    // Every function in the table takes the table itself first, as a C++ method takes this, so
    // that one function can serve several indexers by way of indexer_data.
    bool(CLAP_CALL* declare_filetype)(const clap_preset_discovery_indexer* indexer,
                                      const clap_preset_discovery_filetype* filetype);
    bool(CLAP_CALL* declare_location)(const clap_preset_discovery_indexer* indexer,
                                      const clap_preset_discovery_location* location);
    bool(CLAP_CALL* declare_soundpack)(const clap_preset_discovery_indexer* indexer,
                                       const clap_preset_discovery_soundpack* soundpack);
    // The result is cast to the table that extension_id names; null means the extension is not
    // offered.
    const void*(CLAP_CALL* get_extension)(const clap_preset_discovery_indexer* indexer,
                                          const char* extension_id);
};
// A 12-byte version, padded to 16 before 8-byte pointers, and nine pointers: 16 + 72 = 88, or 12 +
// 36 = 48. Adding or reordering a member breaks the binary agreement with hosts.
CLAP_SIZE(clap_preset_discovery_indexer, 88, 48);
CLAP_OFFSET(clap_preset_discovery_indexer, name, 16, 12);
CLAP_OFFSET(clap_preset_discovery_indexer, vendor, 24, 16);
CLAP_OFFSET(clap_preset_discovery_indexer, url, 32, 20);
CLAP_OFFSET(clap_preset_discovery_indexer, version, 40, 24);
CLAP_OFFSET(clap_preset_discovery_indexer, indexer_data, 48, 28);
CLAP_OFFSET(clap_preset_discovery_indexer, declare_filetype, 56, 32);
CLAP_OFFSET(clap_preset_discovery_indexer, declare_location, 64, 36);
CLAP_OFFSET(clap_preset_discovery_indexer, declare_soundpack, 72, 40);
CLAP_OFFSET(clap_preset_discovery_indexer, get_extension, 80, 44);

// An id only has meaning together with its abi, since other plug-in formats have ids of their own.
struct clap_universal_plugin_id {
    const char* abi;  // "clap"
    const char* id;
};
CLAP_SIZE(clap_universal_plugin_id, 16, 8);

// The host's receiver of one location's presets: begin_preset first for each preset, then
// what describes it.
struct clap_preset_discovery_metadata_receiver {
    void* receiver_data;
    // os_error is the system's error code, or 0 where no system call was at fault.
    void(CLAP_CALL* on_error)(const clap_preset_discovery_metadata_receiver* receiver,
                              int32_t os_error, const char* error_message);
    // load_key is the string the host later hands to from_location of the preset-load extension,
    // so it must still lead to the same preset then. On false the provider stops calling the
    // receiver.
    bool(CLAP_CALL* begin_preset)(const clap_preset_discovery_metadata_receiver* receiver,
                                  const char* name, const char* load_key);
    // Names a plug-in that can load the preset; called once for each one that can.
    void(CLAP_CALL* add_plugin_id)(const clap_preset_discovery_metadata_receiver* receiver,
                                   const clap_universal_plugin_id* plugin_id);
    void(CLAP_CALL* set_soundpack_id)(const clap_preset_discovery_metadata_receiver* receiver,
                                      const char* soundpack_id);
    // Without this call the preset takes the flags of its location.
    void(CLAP_CALL* set_flags)(const clap_preset_discovery_metadata_receiver* receiver,
                               uint32_t flags);
    void(CLAP_CALL* add_creator)(const clap_preset_discovery_metadata_receiver* receiver,
                                 const char* creator);
    void(CLAP_CALL* set_description)(const clap_preset_discovery_metadata_receiver* receiver,
                                     const char* description);
    // Both times are in seconds since the UNIX epoch, with 0 for unknown.
    void(CLAP_CALL* set_timestamps)(const clap_preset_discovery_metadata_receiver* receiver,
                                    uint64_t creation_time, uint64_t modification_time);
    void(CLAP_CALL* add_feature)(const clap_preset_discovery_metadata_receiver* receiver,
                                 const char* feature);
    void(CLAP_CALL* add_extra_info)(const clap_preset_discovery_metadata_receiver* receiver,
                                    const char* key, const char* value);
};
// The data pointer and ten functions: 11 x 8 = 88, or 11 x 4 = 44.
CLAP_SIZE(clap_preset_discovery_metadata_receiver, 88, 44);

struct clap_preset_discovery_provider_descriptor {
    struct clap_version clap_version;
    // The string to pass to the factory's create as provider_id.
    const char* id;
    const char* name;
    const char* vendor;  // may be null
};
CLAP_SIZE(clap_preset_discovery_provider_descriptor, 40, 24);
CLAP_OFFSET(clap_preset_discovery_provider_descriptor, id, 16, 12);
CLAP_OFFSET(clap_preset_discovery_provider_descriptor, name, 24, 16);
CLAP_OFFSET(clap_preset_discovery_provider_descriptor, vendor, 32, 20);

// Not thread-safe: one thread at a time.
struct clap_preset_discovery_provider {
    const clap_preset_discovery_provider_descriptor* desc;
    void* provider_data;
    // Comes after create and before get_metadata; the locations are declared in here. False
    // reports failure.
    bool(CLAP_CALL* init)(const clap_preset_discovery_provider* provider);
    // Ends the provider's life: neither the pointer nor its provider_data may be used afterwards.
    void(CLAP_CALL* destroy)(const clap_preset_discovery_provider* provider);
    // location_kind and location repeat a declared pair, so location is null for presets inside
    // the plug-in. The answers arrive through receiver while the call runs, not in the return
    // value, which only tells success.
    bool(CLAP_CALL* get_metadata)(const clap_preset_discovery_provider* provider,
                                  uint32_t location_kind, const char* location,
                                  const clap_preset_discovery_metadata_receiver* receiver);
    const void*(CLAP_CALL* get_extension)(const clap_preset_discovery_provider* provider,
                                          const char* extension_id);
};
CLAP_SIZE(clap_preset_discovery_provider, 48, 24);
CLAP_OFFSET(clap_preset_discovery_provider, provider_data, 8, 4);
CLAP_OFFSET(clap_preset_discovery_provider, init, 16, 8);
CLAP_OFFSET(clap_preset_discovery_provider, destroy, 24, 12);
CLAP_OFFSET(clap_preset_discovery_provider, get_metadata, 32, 16);
CLAP_OFFSET(clap_preset_discovery_provider, get_extension, 40, 20);

// All thread-safe. The provider calls its indexer only from provider->init on.
struct clap_preset_discovery_factory {
    // The bound for get_descriptor, whose index runs from 0 to count - 1.
    uint32_t(CLAP_CALL* count)(const clap_preset_discovery_factory* factory);
    const clap_preset_discovery_provider_descriptor*(CLAP_CALL* get_descriptor)(
        const clap_preset_discovery_factory* factory, uint32_t index);
    // The caller owns the provider and gives it up through its destroy; null means that none was
    // created. The indexer has to outlive the provider, which may keep the pointer.
    const clap_preset_discovery_provider*(CLAP_CALL* create)(
        const clap_preset_discovery_factory* factory, const clap_preset_discovery_indexer* indexer,
        const char* provider_id);
};
CLAP_SIZE(clap_preset_discovery_factory, 24, 12);

}  // extern "C"

// Both ids name the same table.
constexpr const char* CLAP_PRESET_DISCOVERY_FACTORY_ID = "clap.preset-discovery-factory/2";
// Hosts that know only the draft name ask with this string, so a lookup has to compare against
// both.
constexpr const char* CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT =
    "clap.preset-discovery-factory/draft-2";

// Alternatives, not bits: a location has exactly one kind.
constexpr uint32_t CLAP_PRESET_DISCOVERY_LOCATION_FILE = 0;
constexpr uint32_t CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN = 1;

// Bits that can be combined: factory content that is also a favourite is 1 | 8 = 9.
constexpr uint32_t CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT = 1u << 0;
constexpr uint32_t CLAP_PRESET_DISCOVERY_IS_USER_CONTENT = 1u << 1;
constexpr uint32_t CLAP_PRESET_DISCOVERY_IS_DEMO_CONTENT = 1u << 2;
constexpr uint32_t CLAP_PRESET_DISCOVERY_IS_FAVORITE = 1u << 3;
