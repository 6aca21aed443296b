#include "host/audio_files.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

struct SampleFormat {
    const char* name;
    int subtype;
    int bytes;
};

const SampleFormat sampleFormats[] = {
    {"float", SF_FORMAT_FLOAT, 4},  {"double", SF_FORMAT_DOUBLE, 8},
    {"pcm16", SF_FORMAT_PCM_16, 2}, {"pcm24", SF_FORMAT_PCM_24, 3},
    {"pcm32", SF_FORMAT_PCM_32, 4}, {"vorbis", SF_FORMAT_VORBIS, 0},
};

// Extensions users give that name a container under another extension.
struct ExtensionAlias {
    const char* given;
    const char* known;
};
const ExtensionAlias extensionAliases[] = {{"aif", "aiff"}, {"ogg", "oga"}};

// Containers whose chunk sizes are 32-bit numbers: a file cannot be larger than 4 GiB - 1.
struct SizeLimit {
    int container;
    const char* name;
};
const SizeLimit sizeLimits[] = {{SF_FORMAT_WAV, "WAV"},
                                {SF_FORMAT_WAVEX, "WAVEX"},
                                {SF_FORMAT_AIFF, "AIFF"},
                                {SF_FORMAT_AU, "AU"},
                                {SF_FORMAT_SVX, "IFF"}};
constexpr long long kLargest32BitFile = 0xffffffffLL;

// The container libsndfile associates with the file name's extension, or 0.
int containerFor(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return 0;
    std::string extension = path.substr(dot + 1);
    for (const auto& alias : extensionAliases)
        if (strcasecmp(extension.c_str(), alias.given) == 0) extension = alias.known;
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO format{};
        format.format = i;
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &format, sizeof format);
        if (format.extension && strcasecmp(format.extension, extension.c_str()) == 0)
            return format.format;
    }
    return 0;
}

// Integer samples beyond full scale are clipped to it; NaN becomes silence. Each value
// within the range is kept as it is, so that the conversion gives the same integers as
// before. The largest float below 1 is pcm32's top: 1.0 times 2^31 - 1 rounds to 2^31 in
// single precision, which is beyond the range.
void clip(const float* samples, size_t count, float low, float high, float* out) {
    for (size_t i = 0; i < count; ++i) {
        const float x = samples[i];
        out[i] = x > high ? high : x >= low ? x : x < low ? low : 0.0f;
    }
}

}  // namespace

AudioReader::~AudioReader() {
    close();
}

bool AudioReader::open(const std::string& path, std::string& error) {
    file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = path + ": cannot read: " + sf_strerror(nullptr);
        return false;
    }
    return true;
}

bool AudioReader::failed(std::string& reason) const {
    if (!file || sf_error(file) == SF_ERR_NO_ERROR) return false;
    reason = sf_strerror(file);
    return true;
}

void AudioReader::close() {
    if (file) sf_close(file);
    file = nullptr;
}

AudioWriter::~AudioWriter() {
    if (file) sf_close(file);
}

bool AudioWriter::tooLarge(sf_count_t frames, std::string& error) const {
    if (!sizeLimit || frames < 0) return false;
    const long long data = static_cast<long long>(frames) * channels * sampleBytes;
    const long long bytes = headerBytes + data;
    if (bytes <= sizeLimit) return false;
    const char* name = "";
    for (const auto& limit : sizeLimits)
        if (limit.container == containerFor(finalPath)) name = limit.name;
    // The size of a WAV file is known to the byte; other headers are of about that size.
    const bool exact = containerFor(finalPath) == SF_FORMAT_WAV;
    error = finalPath + ": the output would take " + (exact ? "" : "more than ") +
            std::to_string(exact ? bytes : data) + " bytes, more than " + name +
            " files can hold (4 GiB)";
    if (containerFor("x.rf64") && containerFor("x.w64"))
        error += "; an .rf64 or .w64 file holds it";
    return true;
}

bool AudioWriter::open(const std::string& path, int sampleRate, int channelCount,
                       const std::string& formatName, sf_count_t frames, std::string& error) {
    const int container = containerFor(path);
    if (!container) {
        error = path + ": no sound file format has this file name's extension";
        return false;
    }
    const SampleFormat* format = nullptr;
    for (const auto& candidate : sampleFormats)
        if (formatName == candidate.name) format = &candidate;
    if (!format) {
        error = "--format " + formatName +
                ": unknown sample format (float, double, pcm16, pcm24, pcm32, vorbis)";
        return false;
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channelCount;
    info.format = container | format->subtype;
    if (!sf_format_check(&info)) {
        error = path + ": this file type cannot hold " + formatName + " samples (see --format)";
        return false;
    }
    finalPath = path;
    channels = channelCount;
    sampleBytes = format->bytes;
    if (format->subtype == SF_FORMAT_PCM_16 || format->subtype == SF_FORMAT_PCM_24) {
        low = -1.0f;
        high = 1.0f;
    } else if (format->subtype == SF_FORMAT_PCM_32) {
        low = -1.0f;
        high = std::nextafter(1.0f, 0.0f);
    }
    for (const auto& limit : sizeLimits)
        if (limit.container == container) sizeLimit = kLargest32BitFile;
    // The header of a WAV file as it is written: RIFF, format and data chunks, and for
    // float samples the frame count and the peaks. Other containers are given a margin.
    const bool floating = format->subtype == SF_FORMAT_FLOAT || format->subtype == SF_FORMAT_DOUBLE;
    headerBytes = container == SF_FORMAT_WAV ? 44 + (floating ? 28 + 8 * channels : 0) : 4096;
    if (tooLarge(frames, error)) return false;
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        error = path + ": cannot write: it is a folder";
        return false;
    }

    const int descriptor = pending.create(path, error);
    if (descriptor < 0) return false;
    file = sf_open_fd(descriptor, SFM_WRITE, &info, SF_TRUE);
    if (!file) {
        error = path + ": cannot write: " + sf_strerror(nullptr);
        pending.discard();
        return false;
    }
    return true;
}

bool AudioWriter::write(const float* interleaved, sf_count_t count, std::string& error) {
    if (tooLarge(written + count, error)) return false;
    if (high >= low) {
        clipped.resize(static_cast<size_t>(count) * channels);
        clip(interleaved, clipped.size(), low, high, clipped.data());
        interleaved = clipped.data();
    }
    errno = 0;
    if (sf_writef_float(file, interleaved, count) != count) {
        error = finalPath + ": cannot write: " +
                (errno ? writeErrorText(errno) : std::string(sf_strerror(file)));
        return false;
    }
    written += count;
    return true;
}

bool AudioWriter::commit(std::string& error) {
    errno = 0;
    const int closed = sf_close(file);
    file = nullptr;
    if (closed != 0) {
        error = finalPath + ": cannot write: " + writeErrorText(errno);
        pending.discard();
        return false;
    }
    if (!pending.commit()) {
        error = finalPath + ": cannot write: " + writeErrorText(errno);
        return false;
    }
    return true;
}
