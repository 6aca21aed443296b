// Writes the example clip: eight seconds of stereo music-like material with a clear
// image to work on: a centred bass and melody, a wide pad, and percussion panned to the sides.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 8.0;
constexpr double kPi = 3.14159265358979323846;

// Equal temperament: twelve semitones double the frequency, so -12 gives 220 Hz, -24 gives 110 Hz
// and 3 gives about 523.25 Hz.
double noteHz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_example_clip OUT.wav\n");
        return 2;
    }
    const int frames = static_cast<int>(kRate * kSeconds);
    std::vector<float> interleaved(2 * static_cast<size_t>(frames));
    const int melody[] = {0, 3, 7, 10, 12, 10, 7, 3, 5, 8, 12, 15, 12, 8, 5, 3};
    const int bass[] = {-24, -24, -21, -19};
    const int pad[] = {-12, -9, -5, -2};
    // The fixed seed repeats the same noise sequence on every run with the same standard library.
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    double hatEnvelope = 0.0;
    bool hatOnLeft = true;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double beat = t * 2.0;  // 120 beats per minute
        // A step is half a beat, a quarter of a second. At t = 1.3, beat is 2.6, step is 5 and
        // stepTime is (5.2 - 5) / 4 = 0.05 seconds into the step.
        const int step = static_cast<int>(beat * 2.0);
        const double stepTime = (beat * 2.0 - step) / 4.0;

        const double melodyHz = noteHz(melody[step % 16]);
        // Restarts at 1 on each step and falls to about 0.05 by its end, which separates the
        // notes.
        const double pluck = std::exp(-stepTime * 12.0);
        const double lead =
            0.22 * pluck *
            (std::sin(2 * kPi * melodyHz * t) + 0.3 * std::sin(4 * kPi * melodyHz * t));

        // Each bass note lasts 8 steps, or two seconds, so the four notes fill the clip once while
        // the 16-step melody plays twice.
        const double bassHz = noteHz(bass[(step / 8) % 4]);
        const double low =
            0.25 * std::sin(2 * kPi * bassHz * t) * (0.6 + 0.4 * std::exp(-stepTime * 6.0));

        // The pad is detuned differently in each channel, which makes it wide.
        double padLeft = 0.0, padRight = 0.0;
        for (int note : pad) {
            const double hz = noteHz(note);
            padLeft += std::sin(2 * kPi * hz * 1.003 * t);
            padRight += std::sin(2 * kPi * hz * 0.997 * t + 0.7);
        }
        const double swell = 0.05 * (0.6 + 0.4 * std::sin(2 * kPi * 0.25 * t));

        // 11025 frames are a quarter of a second, so hits fall on the steps. The side flips before
        // the hit sounds, so the first one, at frame 0, is on the right.
        if (i % (kRate / 4) == 0) {
            hatEnvelope = 1.0;
            hatOnLeft = !hatOnLeft;
        }
        const double hat = 0.12 * hatEnvelope * noise(random);
        // Applied per frame, this leaves about 0.00015 of the envelope when the next hit comes.
        hatEnvelope *= 0.9992;

        // Lead and bass are equal in both channels and so stay centred. The peaks sum to at most
        // 0.286 + 0.25 + 0.2 + 0.12 = 0.856, below full scale.
        interleaved[2 * i] =
            static_cast<float>(lead + low + swell * padLeft + (hatOnLeft ? hat : 0.3 * hat));
        interleaved[2 * i + 1] =
            static_cast<float>(lead + low + swell * padRight + (hatOnLeft ? 0.3 * hat : hat));
    }

    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    SNDFILE* file = sf_open(argv[1], SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "make_example_clip: %s: %s\n", argv[1], sf_strerror(nullptr));
        return 1;
    }
    sf_writef_float(file, interleaved.data(), frames);
    sf_close(file);
    return 0;
}
