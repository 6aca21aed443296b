// kivhost's own WAV reading and writing, behind the libsndfile calls that
// host/audio_files.cpp makes, for builds without libsndfile. Samples are converted and
// headers laid out as libsndfile does, so both builds write the same bytes.
#include <emmintrin.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "host/builtin_sndfile/sndfile.h"

namespace {

std::string lastError;

void systemError() {
    lastError = std::string("System error : ") + std::strerror(errno) + ".";
}

// The C runtime leaves errno unset for some failures of the system's calls beneath it; a
// full disk is named as such.
void noteSystemError() {
    const DWORD error = GetLastError();
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) errno = ENOSPC;
    systemError();
}

constexpr uint16_t kPcmTag = 1;
constexpr uint16_t kFloatTag = 3;
constexpr uint16_t kExtensibleTag = 0xfffe;
// A RIFF chunk size cannot say more.
constexpr int64_t kLargestChunk = 0xffffffffLL;

// The sample formats a WAV file can hold, by libsndfile's subtype.
struct WavEncoding {
    int subtype;
    uint16_t tag;
    int bytes;
    bool written;  // offered for writing as well as reading
};

const WavEncoding encodings[] = {
    {SF_FORMAT_PCM_U8, kPcmTag, 1, false}, {SF_FORMAT_PCM_16, kPcmTag, 2, true},
    {SF_FORMAT_PCM_24, kPcmTag, 3, true},  {SF_FORMAT_PCM_32, kPcmTag, 4, true},
    {SF_FORMAT_FLOAT, kFloatTag, 4, true}, {SF_FORMAT_DOUBLE, kFloatTag, 8, true},
};

const WavEncoding* encodingOf(int subtype) {
    for (const auto& encoding : encodings)
        if (encoding.subtype == subtype) return &encoding;
    return nullptr;
}

const WavEncoding* encodingOf(uint16_t tag, int bits) {
    for (const auto& encoding : encodings)
        if (encoding.tag == tag && encoding.bytes * 8 == bits) return &encoding;
    return nullptr;
}

uint32_t littleEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

void appendLittleEndian(std::vector<unsigned char>& out, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void appendTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Float to integer as libsndfile converts: scaled in single precision, rounded to the
// nearest by the SSE conversion, which answers INT32_MIN for what does not fit; no
// clipping here (kivhost clips the samples before they are written), so larger values
// would wrap in the narrower formats.
int32_t roundedSample(float sample, float scale) {
    return _mm_cvtss_si32(_mm_set_ss(scale * sample));
}

}  // namespace

struct SNDFILE {
    std::FILE* file = nullptr;
    int mode = 0;
    SF_INFO info{};
    const WavEncoding* encoding = nullptr;
    int frameBytes = 0;
    int64_t headerBytes = 0;    // when writing
    sf_count_t frameCount = 0;  // frames in the file when reading, written when writing
    sf_count_t position = 0;    // frames read so far
    bool failed = false;        // a read stopped at a fault of the system
    std::vector<unsigned char> bytes;
    // Largest magnitude of each channel and the frame where it first occurs (float and
    // double files carry them in a PEAK chunk).
    std::vector<double> peakValue;
    std::vector<uint32_t> peakFrame;
};

namespace {

bool readWavHeader(SNDFILE& sound, std::FILE* file) {
    unsigned char riff[12];
    if (std::fread(riff, 1, 12, file) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    uint16_t tag = 0;
    int channels = 0, bits = 0, blockAlign = 0;
    for (;;) {
        unsigned char chunk[8];
        if (std::fread(chunk, 1, 8, file) != 8) return false;  // no data chunk
        const int64_t size = littleEndian(chunk + 4, 4);
        const int64_t start = _ftelli64(file);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char format[40] = {};
            const size_t wanted = size < 40 ? static_cast<size_t>(size) : 40;
            if (size < 16 || std::fread(format, 1, wanted, file) != wanted) return false;
            tag = static_cast<uint16_t>(littleEndian(format, 2));
            // Samples narrower than their container (12 bits in 16) are read as the
            // container's: the bits are the high ones.
            channels = static_cast<int>(littleEndian(format + 2, 2));
            sound.info.samplerate = static_cast<int>(littleEndian(format + 4, 4));
            blockAlign = static_cast<int>(littleEndian(format + 12, 2));
            bits = static_cast<int>(littleEndian(format + 14, 2));
            if (tag == kExtensibleTag && size >= 40)
                tag = static_cast<uint16_t>(littleEndian(format + 24, 2));  // the sub-format
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return false;
            sound.encoding = bits > 0 ? encodingOf(tag, (bits + 7) / 8 * 8) : nullptr;
            if (!sound.encoding || channels < 1 || sound.info.samplerate < 1 ||
                blockAlign != channels * sound.encoding->bytes)
                return false;
            // A chunk longer than the file (one cut short, or written as a stream) holds
            // the frames that are there.
            _fseeki64(file, 0, SEEK_END);
            const int64_t available = _ftelli64(file) - start;
            _fseeki64(file, start, SEEK_SET);
            sound.info.channels = channels;
            sound.frameBytes = blockAlign;
            sound.frameCount = (size < available ? size : available) / blockAlign;
            sound.info.frames = sound.frameCount;
            sound.info.format = SF_FORMAT_WAV | sound.encoding->subtype;
            return true;
        }
        if (_fseeki64(file, start + size + (size & 1), SEEK_SET) != 0) return false;
    }
}

SNDFILE* openForReading(std::FILE* file, SF_INFO* info) {
    SNDFILE* sound = new SNDFILE;
    if (!readWavHeader(*sound, file)) {
        std::fclose(file);
        delete sound;
        lastError = "Format not recognised.";
        return nullptr;
    }
    sound->file = file;
    sound->mode = SFM_READ;
    *info = sound->info;
    return sound;
}

// The header as libsndfile lays it out: format, then for float samples the frame count
// and the peaks, then the data chunk.
std::vector<unsigned char> wavHeader(const SNDFILE& sound) {
    const WavEncoding& encoding = *sound.encoding;
    const int channels = sound.info.channels;
    const int64_t dataBytes = sound.frameCount * sound.frameBytes;
    const bool floating = encoding.tag == kFloatTag;
    const int64_t headerBytes = 12 + 24 + (floating ? 12 + 16 + 8 * channels : 0) + 8;
    std::vector<unsigned char> out;
    appendTag(out, "RIFF");
    appendLittleEndian(out, static_cast<uint32_t>(headerBytes - 8 + dataBytes + (dataBytes & 1)),
                       4);
    appendTag(out, "WAVE");
    appendTag(out, "fmt ");
    appendLittleEndian(out, 16, 4);
    appendLittleEndian(out, encoding.tag, 2);
    appendLittleEndian(out, static_cast<uint32_t>(channels), 2);
    appendLittleEndian(out, static_cast<uint32_t>(sound.info.samplerate), 4);
    appendLittleEndian(out, static_cast<uint32_t>(sound.info.samplerate * sound.frameBytes), 4);
    appendLittleEndian(out, static_cast<uint32_t>(sound.frameBytes), 2);
    appendLittleEndian(out, static_cast<uint32_t>(encoding.bytes * 8), 2);
    if (floating) {
        appendTag(out, "fact");
        appendLittleEndian(out, 4, 4);
        appendLittleEndian(out, static_cast<uint32_t>(sound.frameCount), 4);
        appendTag(out, "PEAK");
        appendLittleEndian(out, static_cast<uint32_t>(8 + 8 * channels), 4);
        appendLittleEndian(out, 1, 4);  // version
        appendLittleEndian(out, static_cast<uint32_t>(std::time(nullptr)), 4);
        for (int c = 0; c < channels; ++c) {
            const float value = static_cast<float>(sound.peakValue[c]);
            uint32_t word;
            std::memcpy(&word, &value, 4);
            appendLittleEndian(out, word, 4);
            appendLittleEndian(out, sound.peakFrame[c], 4);
        }
    }
    appendTag(out, "data");
    appendLittleEndian(out, static_cast<uint32_t>(dataBytes), 4);
    return out;
}

bool writeAll(std::FILE* file, const std::vector<unsigned char>& bytes) {
    SetLastError(0);
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) return true;
    noteSystemError();
    return false;
}

SNDFILE* openForWriting(std::FILE* file, SF_INFO* info) {
    SNDFILE* sound = new SNDFILE;
    sound->file = file;
    sound->mode = SFM_WRITE;
    sound->info = *info;
    sound->info.frames = 0;
    sound->encoding = encodingOf(info->format & SF_FORMAT_SUBMASK);
    sound->frameBytes = info->channels * sound->encoding->bytes;
    sound->peakValue.assign(info->channels, 0.0);
    sound->peakFrame.assign(info->channels, 0);
    const std::vector<unsigned char> header = wavHeader(*sound);
    sound->headerBytes = static_cast<int64_t>(header.size());
    if (!writeAll(file, header)) {
        std::fclose(file);
        delete sound;
        return nullptr;
    }
    return sound;
}

// Takes the peaks of count interleaved samples starting at frame first, as libsndfile
// does for each piece it writes: a channel's candidate is the first sample of the
// piece, then every sample larger in magnitude.
template <class Sample>
void updatePeaks(SNDFILE& sound, const Sample* samples, sf_count_t count, sf_count_t first) {
    const int channels = sound.info.channels;
    for (int c = 0; c < channels; ++c) {
        float largest = std::fabs(samples[c]);
        sf_count_t at = 0;
        for (sf_count_t k = c; k < count; k += channels) {
            if (largest < std::fabs(samples[k])) {
                largest = std::fabs(samples[k]);
                at = k;
            }
        }
        if (largest > sound.peakValue[c]) {
            sound.peakValue[c] = largest;
            sound.peakFrame[c] = static_cast<uint32_t>(first + at / channels);
        }
    }
}

void encodeSamples(SNDFILE& sound, const float* samples, sf_count_t count) {
    std::vector<unsigned char>& out = sound.bytes;
    out.clear();
    switch (sound.encoding->subtype) {
        case SF_FORMAT_FLOAT:
            updatePeaks(sound, samples, count, sound.frameCount);
            out.resize(static_cast<size_t>(count) * 4);
            std::memcpy(out.data(), samples, out.size());
            return;
        case SF_FORMAT_DOUBLE: {
            // libsndfile converts and measures in pieces of 1024 samples.
            std::vector<double> wide(samples, samples + count);
            for (sf_count_t done = 0; done < count; done += 1024)
                updatePeaks(sound, wide.data() + done, std::min<sf_count_t>(1024, count - done),
                            sound.frameCount + done / sound.info.channels);
            out.resize(static_cast<size_t>(count) * 8);
            std::memcpy(out.data(), wide.data(), out.size());
            return;
        }
        case SF_FORMAT_PCM_16:
            for (sf_count_t i = 0; i < count; ++i)
                appendLittleEndian(out, static_cast<uint32_t>(roundedSample(samples[i], 32767.0f)),
                                   2);
            return;
        case SF_FORMAT_PCM_24:
            for (sf_count_t i = 0; i < count; ++i)
                appendLittleEndian(out,
                                   static_cast<uint32_t>(roundedSample(samples[i], 8388607.0f)), 3);
            return;
        case SF_FORMAT_PCM_32:
            for (sf_count_t i = 0; i < count; ++i)
                appendLittleEndian(
                    out, static_cast<uint32_t>(roundedSample(samples[i], 2147483647.0f)), 4);
            return;
    }
}

// One sample of the file as a float, as libsndfile reads it: integers scaled to -1 .. 1
// by their full-scale power of two, doubles rounded.
float decodeSample(const unsigned char* bytes, int subtype) {
    switch (subtype) {
        case SF_FORMAT_PCM_U8:
            return static_cast<float>(static_cast<int>(bytes[0]) - 128) * (1.0f / 0x80);
        case SF_FORMAT_PCM_16:
            return static_cast<float>(static_cast<int16_t>(littleEndian(bytes, 2))) *
                   (1.0f / 0x8000);
        case SF_FORMAT_PCM_24:
            return static_cast<float>(static_cast<int32_t>(littleEndian(bytes, 3) << 8)) *
                   (1.0f / 0x80000000u);
        case SF_FORMAT_PCM_32:
            return static_cast<float>(static_cast<int32_t>(littleEndian(bytes, 4))) *
                   (1.0f / 0x80000000u);
        case SF_FORMAT_FLOAT: {
            float value;
            std::memcpy(&value, bytes, 4);
            return value;
        }
        default: {
            double value;
            std::memcpy(&value, bytes, 8);
            return static_cast<float>(value);
        }
    }
}

}  // namespace

namespace {

SNDFILE* openFile(std::FILE* file, int mode, SF_INFO* info) {
    if (!file) {
        systemError();
        return nullptr;
    }
    return mode == SFM_READ ? openForReading(file, info) : openForWriting(file, info);
}

bool checkMode(int mode, SF_INFO* info) {
    if (mode != SFM_READ && mode != SFM_WRITE) {
        lastError = "Bad mode.";
        return false;
    }
    if (mode == SFM_WRITE && !sf_format_check(info)) {
        lastError = "Format not recognised.";
        return false;
    }
    return true;
}

}  // namespace

SNDFILE* sf_open(const char* path, int mode, SF_INFO* info) {
    if (!checkMode(mode, info)) return nullptr;
    return openFile(std::fopen(path, mode == SFM_READ ? "rb" : "wb"), mode, info);
}

SNDFILE* sf_open_fd(int fd, int mode, SF_INFO* info, int close_desc) {
    if (!checkMode(mode, info)) return nullptr;
    const int own = close_desc ? fd : _dup(fd);
    _setmode(own, _O_BINARY);
    return openFile(_fdopen(own, mode == SFM_READ ? "rb" : "wb"), mode, info);
}

int sf_close(SNDFILE* sound) {
    if (!sound) return 0;
    bool written = true;
    if (sound->mode == SFM_WRITE) {
        const int64_t dataBytes = sound->frameCount * sound->frameBytes;
        SetLastError(0);
        if (dataBytes & 1) written = std::fputc(0, sound->file) != EOF;
        written = written && _fseeki64(sound->file, 0, SEEK_SET) == 0 &&
                  writeAll(sound->file, wavHeader(*sound));
        if (!written) noteSystemError();
    }
    // Data still buffered goes to the file here.
    SetLastError(0);
    if (std::fclose(sound->file) != 0 && written) {
        written = false;
        noteSystemError();
    }
    delete sound;
    return written ? 0 : 1;
}

const char* sf_strerror(SNDFILE*) {
    return lastError.c_str();
}

int sf_error(SNDFILE* sound) {
    return sound && sound->failed ? SF_ERR_SYSTEM : SF_ERR_NO_ERROR;
}

int sf_command(SNDFILE*, int command, void* data, int size) {
    if (command == SFC_GET_FORMAT_MAJOR_COUNT && size == sizeof(int)) {
        *static_cast<int*>(data) = 1;
        return 0;
    }
    if (command == SFC_GET_FORMAT_MAJOR && size == sizeof(SF_FORMAT_INFO)) {
        SF_FORMAT_INFO* format = static_cast<SF_FORMAT_INFO*>(data);
        if (format->format != 0) return 1;
        *format = {SF_FORMAT_WAV, "WAV (Microsoft)", "wav"};
        return 0;
    }
    return 1;
}

int sf_format_check(const SF_INFO* info) {
    const WavEncoding* encoding = encodingOf(info->format & SF_FORMAT_SUBMASK);
    return (info->format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV && encoding && encoding->written &&
           info->channels >= 1 && info->channels <= 1024 && info->samplerate >= 1;
}

sf_count_t sf_readf_float(SNDFILE* sound, float* interleaved, sf_count_t frames) {
    if (!sound || sound->mode != SFM_READ || frames <= 0) return 0;
    if (frames > sound->frameCount - sound->position) frames = sound->frameCount - sound->position;
    sound->bytes.resize(static_cast<size_t>(frames * sound->frameBytes));
    const size_t got = std::fread(sound->bytes.data(), 1, sound->bytes.size(), sound->file);
    if (got < sound->bytes.size() && std::ferror(sound->file)) {
        sound->failed = true;
        systemError();
    }
    const sf_count_t whole = static_cast<sf_count_t>(got) / sound->frameBytes;
    const int bytes = sound->encoding->bytes;
    const int subtype = sound->encoding->subtype;
    for (sf_count_t i = 0; i < whole * sound->info.channels; ++i)
        interleaved[i] = decodeSample(sound->bytes.data() + i * bytes, subtype);
    sound->position += whole;
    return whole;
}

sf_count_t sf_writef_float(SNDFILE* sound, const float* interleaved, sf_count_t frames) {
    if (!sound || sound->mode != SFM_WRITE || frames <= 0) return 0;
    if (sound->headerBytes + (sound->frameCount + frames) * sound->frameBytes > kLargestChunk) {
        lastError = "File too large for a WAV file.";
        return 0;
    }
    encodeSamples(*sound, interleaved, frames * sound->info.channels);
    if (!writeAll(sound->file, sound->bytes)) return 0;
    sound->frameCount += frames;
    return frames;
}
