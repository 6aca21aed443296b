// The part of libsndfile's interface that kivhost uses, for builds that have no libsndfile
// (Windows): WAV files only, PCM of 8 to 32 bits and float of 32 and 64, read and written
// byte for byte as libsndfile reads and writes them, so that both builds give the same
// files. host/audio_files_wav.cpp implements it.
#pragma once

#include <cstdint>

typedef int64_t sf_count_t;
struct SNDFILE;

struct SF_INFO {
    sf_count_t frames;
    int samplerate;
    int channels;
    int format;
    int sections;
    int seekable;
};

struct SF_FORMAT_INFO {
    int format;
    const char* name;
    const char* extension;
};

enum {
    SF_FORMAT_WAV = 0x010000,
    SF_FORMAT_AIFF = 0x020000,  // named for the size limits of containers; never written
    SF_FORMAT_AU = 0x030000,
    SF_FORMAT_SVX = 0x060000,
    SF_FORMAT_WAVEX = 0x130000,
    SF_FORMAT_PCM_16 = 0x0002,
    SF_FORMAT_PCM_24 = 0x0003,
    SF_FORMAT_PCM_32 = 0x0004,
    SF_FORMAT_PCM_U8 = 0x0005,
    SF_FORMAT_FLOAT = 0x0006,
    SF_FORMAT_DOUBLE = 0x0007,
    SF_FORMAT_VORBIS = 0x0060,
    SF_FORMAT_SUBMASK = 0x0000ffff,
    SF_FORMAT_TYPEMASK = 0x0fff0000,
};

enum { SFM_READ = 0x10, SFM_WRITE = 0x20 };
enum { SF_FALSE = 0, SF_TRUE = 1 };
enum { SF_ERR_NO_ERROR = 0, SF_ERR_SYSTEM = 2 };
enum { SFC_GET_FORMAT_MAJOR_COUNT = 0x1030, SFC_GET_FORMAT_MAJOR = 0x1031 };

SNDFILE* sf_open(const char* path, int mode, SF_INFO* info);
// The same on an open file descriptor, closed with the file when close_desc is true.
SNDFILE* sf_open_fd(int fd, int mode, SF_INFO* info, int close_desc);
int sf_close(SNDFILE* file);
// The text of the last failure (of file, or of the last open when file is null).
const char* sf_strerror(SNDFILE* file);
// SF_ERR_NO_ERROR, or the error of the last call on file.
int sf_error(SNDFILE* file);
int sf_command(SNDFILE* file, int command, void* data, int size);
int sf_format_check(const SF_INFO* info);
sf_count_t sf_readf_float(SNDFILE* file, float* interleaved, sf_count_t frames);
sf_count_t sf_writef_float(SNDFILE* file, const float* interleaved, sf_count_t frames);
