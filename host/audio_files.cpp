#include "host/audio_files.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/replace_file.h"

namespace {

struct SampleFormat {
    const char* name;
    int subtype;
};

const SampleFormat sampleFormats[] = {
    {"float", SF_FORMAT_FLOAT},  {"double", SF_FORMAT_DOUBLE}, {"pcm16", SF_FORMAT_PCM_16},
    {"pcm24", SF_FORMAT_PCM_24}, {"pcm32", SF_FORMAT_PCM_32},  {"vorbis", SF_FORMAT_VORBIS},
};

// The container libsndfile associates with the file name's extension, or 0.
int containerFor(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return 0;
    std::string extension = path.substr(dot + 1);
    if (strcasecmp(extension.c_str(), "aif") == 0) extension = "aiff";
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

}  // namespace

AudioReader::~AudioReader() {
    if (file) sf_close(file);
}

bool AudioReader::open(const std::string& path, std::string& error) {
    file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = path + ": cannot read: " + sf_strerror(nullptr);
        return false;
    }
    return true;
}

AudioWriter::~AudioWriter() {
    if (file) {
        sf_close(file);
        unlink(partialPath.c_str());
    }
}

bool AudioWriter::open(const std::string& path, int sampleRate, int channels,
                       const std::string& formatName, std::string& error) {
    const int container = containerFor(path);
    if (!container) {
        error = path + ": no sound file format has this file name's extension";
        return false;
    }
    int subtype = 0;
    for (const auto& format : sampleFormats)
        if (formatName == format.name) subtype = format.subtype;
    if (!subtype) {
        error = "--format " + formatName +
                ": unknown sample format (float, double, pcm16, pcm24, pcm32, vorbis)";
        return false;
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = container | subtype;
    if (!sf_format_check(&info)) {
        error = path + ": this file type cannot hold " + formatName + " samples (see --format)";
        return false;
    }
    finalPath = path;
    partialPath = path + ".partial";
    file = sf_open(partialPath.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = path + ": cannot write: " + sf_strerror(nullptr);
        return false;
    }
    return true;
}

bool AudioWriter::write(const float* interleaved, sf_count_t count) {
    return sf_writef_float(file, interleaved, count) == count;
}

bool AudioWriter::commit(std::string& error) {
    const int closed = sf_close(file);
    file = nullptr;
    if (closed != 0 || !replaceFile(partialPath, finalPath)) {
        error = finalPath + ": cannot write: " + std::strerror(errno);
        unlink(partialPath.c_str());
        return false;
    }
    return true;
}
