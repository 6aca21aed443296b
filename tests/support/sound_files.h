// Sound files as tests write inputs for kivhost and read what it wrote.
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

struct Sound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// A failure to write or read is reported to the test.
void writeSound(const std::string& path, const Sound& sound, int format);
Sound readSound(const std::string& path);

// Two channels of the test signal (tests/support/test_host.h) at the rate.
Sound stereoClip(size_t frames, int rate = 48000);
