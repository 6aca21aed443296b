// What every part of the CLAP interface shares: the calling convention of its function
// pointers, identifiers, the interface version and the sizes of its fixed text fields;
// and the checks that hold each record to its published layout on 64-bit platforms and
// on 32-bit Windows.
#pragma once

#include <cstddef>
#include <cstdint>

// Every function pointer of the interface: __cdecl on Windows (the 32-bit convention that
// matters; 64-bit Windows has only one), the platform's default elsewhere.
#ifdef _WIN32
#define CLAP_CALL __cdecl
#else
#define CLAP_CALL
#endif

// Layout checks: the record's size and the offsets of its fields, for 64-bit platforms
// and 32-bit Windows. Other platforms are not built.
#if UINTPTR_MAX > 0xffffffffu
#define CLAP_SIZE(type, wide, win32) static_assert(sizeof(type) == (wide), #type " size")
#define CLAP_OFFSET(type, field, wide, win32) \
    static_assert(offsetof(type, field) == (wide), #type "." #field)
#elif defined(_WIN32)
#define CLAP_SIZE(type, wide, win32) static_assert(sizeof(type) == (win32), #type " size")
#define CLAP_OFFSET(type, field, wide, win32) \
    static_assert(offsetof(type, field) == (win32), #type "." #field)
#else
#define CLAP_SIZE(type, wide, win32) static_assert(true, "")
#define CLAP_OFFSET(type, field, wide, win32) static_assert(true, "")
#endif

extern "C" {

typedef uint32_t clap_id;
constexpr clap_id CLAP_INVALID_ID = UINT32_MAX;

constexpr std::size_t CLAP_NAME_SIZE = 256;
constexpr std::size_t CLAP_PATH_SIZE = 1024;

struct clap_version {
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
};
CLAP_SIZE(clap_version, 12, 12);

}  // extern "C"

// The version these declarations follow, which the plug-ins put into their entry and
// descriptors and kivhost into its host record.
constexpr clap_version kClapVersion = {1, 2, 10};

// Versions 0.x were the unstable development series; any 1.x plug-in loads in any 1.y host.
inline bool clapVersionIsCompatible(const clap_version& version) {
    return version.major >= 1;
}
