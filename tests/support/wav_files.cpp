/*
 * Builds stereo float WAV files byte by byte and picks the audio bytes back out of a WAV file.
 * clipAt hands out one path per rate and length and has writeClip fill that file on the first
 * request. wavData works on its own, walking whatever chunks the file has.
 */
#include "tests/support/wav_files.h"

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>

#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/test_host.h"

void writeClip(const std::string& path, int rate, size_t frames, size_t silentFrames) {
    StereoBuffer signal = testSignal(frames, static_cast<unsigned>(rate));
    // The added frames are zero-filled, which is the silence; from here frames counts both parts.
    signal.left.resize(frames + silentFrames), signal.right.resize(frames + silentFrames);
    frames += silentFrames;
    std::ofstream file(path, std::ios::binary);
    // Puts the low bytes out least significant first, as RIFF wants: word(3, 2) gives 03 00.
    auto word = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    // A frame is two 4-byte samples. The 36 below is "WAVE" (4), the fmt chunk (24) and the data
    // header (8).
    const auto dataBytes = static_cast<uint32_t>(frames * 8);
    file.write("RIFF", 4);
    word(36 + dataBytes, 4);
    file.write("WAVEfmt ", 8);
    word(16, 4), word(3, 2), word(2, 2), word(static_cast<uint32_t>(rate), 4);
    word(static_cast<uint32_t>(rate) * 8, 4), word(8, 2), word(32, 2);
    file.write("data", 4);
    word(dataBytes, 4);
    for (size_t i = 0; i < frames; ++i) {
        for (float sample : {signal.left[i], signal.right[i]}) {
            uint32_t bits;
            std::memcpy(&bits, &sample, sizeof bits);
            word(bits, 4);
        }
    }
}

std::string wavData(const std::string& path) {
    const std::string bytes = readBytes(path);
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        for (int i = 3; i >= 0; --i)
            size = (size << 8) | static_cast<unsigned char>(bytes[at + 4 + i]);
        if (bytes.compare(at, 4, "data") == 0) return bytes.substr(at + 8, size);
        // A chunk of odd size has a pad byte its size leaves out: size 5 moves on by 14.
        at += 8 + size + (size & 1);
    }
    return "";
}

std::string clipAt(int rate, size_t frames) {
    static const TemporaryFolder folder;
    static std::map<std::pair<int, size_t>, std::string> written;
    static std::mutex lock;
    const std::lock_guard<std::mutex> hold(lock);
    // A new key gets an empty path, which marks a clip still to be written; the lock covers the
    // writing too.
    std::string& path = written[{rate, frames}];
    if (path.empty()) {
        path = folder.path("clip" + std::to_string(rate) + "-" + std::to_string(frames) + ".wav");
        writeClip(path, rate, frames);
    }
    return path;
}
