/*
 * Carries interleaved float samples between Sound and files through libsndfile, which converts to
 * and from the file's own format. The rate and channel count travel in SF_INFO beside the samples.
 */
#include "tests/support/sound_files.h"

#include <gtest/gtest.h>

#include "tests/support/test_host.h"

void writeSound(const std::string& path, const Sound& sound, int format) {
    SF_INFO info{};
    info.samplerate = sound.rate;
    info.channels = sound.channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(file) << path << ": " << sf_strerror(nullptr);
    sf_writef_float(file, sound.samples.data(), static_cast<sf_count_t>(sound.frames()));
    sf_close(file);
}

Sound readSound(const std::string& path) {
    Sound sound;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is added
        // by hand and the caller gets an empty Sound with rate 0.
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return sound;
    }
    sound.rate = info.samplerate;
    sound.channels = info.channels;
    // libsndfile counts frames per channel: 100 stereo frames need 200 floats.
    sound.samples.resize(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(file, sound.samples.data(), info.frames);
    sf_close(file);
    return sound;
}

Sound stereoClip(size_t frames, int rate) {
    // The fixed seed makes clips of equal length equal.
    StereoBuffer signal = testSignal(frames, 11);
    Sound sound{rate, 2, {}};
    for (size_t i = 0; i < frames; ++i) {
        sound.samples.push_back(signal.left[i]);
        sound.samples.push_back(signal.right[i]);
    }
    return sound;
}
