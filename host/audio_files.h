// Reading and writing sound files through libsndfile. A written file appears under its
// name only when complete: it is written beside it and renamed at the end.
#pragma once

#include <sndfile.h>

#include <string>

class AudioReader {
  public:
    ~AudioReader();
    bool open(const std::string& path, std::string& error);
    int channels() const { return info.channels; }
    int sampleRate() const { return info.samplerate; }
    sf_count_t frames() const { return info.frames; }
    // Reads up to count interleaved frames; answers how many were read.
    sf_count_t read(float* interleaved, sf_count_t count) {
        return sf_readf_float(file, interleaved, count);
    }

  private:
    SNDFILE* file = nullptr;
    SF_INFO info{};
};

class AudioWriter {
  public:
    ~AudioWriter();
    // The container comes from the path's extension, the sample format from formatName
    // ("float", "double", "pcm16", "pcm24", "pcm32", "vorbis").
    bool open(const std::string& path, int sampleRate, int channels, const std::string& formatName,
              std::string& error);
    bool write(const float* interleaved, sf_count_t count);
    // Closes the file and gives it its name.
    bool commit(std::string& error);

  private:
    SNDFILE* file = nullptr;
    std::string finalPath;
    std::string partialPath;
};
