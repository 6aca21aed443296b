// Reading and writing sound files through libsndfile. A written file appears under its
// name only when complete: it is written into a pending file beside it (host/pending_file.h)
// and renamed at the end.
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

#include "host/pending_file.h"

class AudioReader {
  public:
    ~AudioReader();
    bool open(const std::string& path, std::string& error);
    void close();
    // True, with the reason, when reading stopped at a fault rather than at the end.
    bool failed(std::string& reason) const;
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
    // ("float", "double", "pcm16", "pcm24", "pcm32", "vorbis"). A file that would hold
    // more than its container can say (frames is the length to come, or a negative number
    // where it is not known) is refused before anything is written.
    bool open(const std::string& path, int sampleRate, int channels, const std::string& formatName,
              sf_count_t frames, std::string& error);
    // Integer samples beyond full scale are clipped to it.
    bool write(const float* interleaved, sf_count_t count, std::string& error);
    // Closes the file and gives it its name.
    bool commit(std::string& error);

  private:
    bool tooLarge(sf_count_t frames, std::string& error) const;

    SNDFILE* file = nullptr;
    PendingFile pending;
    std::string finalPath;
    int channels = 0;
    int sampleBytes = 0;
    // The clipping range of integer samples; high below low for float samples.
    float low = 0.0f, high = -1.0f;
    long long sizeLimit = 0;  // bytes the container can hold; 0 for no limit
    int headerBytes = 0;
    sf_count_t written = 0;
    std::vector<float> clipped;
};
