// kivhost process: a sound file through a plug-in, block by block, into another file.
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "host/audio_files.h"
#include "host/commands.h"
#include "host/options.h"
#include "host/plugin_host.h"

namespace {

constexpr long long kLargestBlock = 1 << 20;
// Frames read from and written to the files at a time, rounded down to whole blocks: few
// file calls, and buffers that stay in the cache.
constexpr long long kChunkFrames = 1 << 13;

struct ProcessOptions {
    std::string plugin, input, output;
    long long program = -1;
    std::vector<std::pair<long long, float>> settings;
    long long block = 512;
    bool accumulating = false;
    long long latency = 0;
    std::string format = "float";
};

// Parses the arguments; on error sets the message and answers false.
bool parseOptions(const Arguments& arguments, ProcessOptions& options, std::string& error) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                error = word + ": a value must follow";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (word == "--accumulating") {
            options.accumulating = true;
        } else if (word == "--program") {
            if (!value(text)) return false;
            if (!parseInteger(text, options.program) || options.program < 0) {
                error = "--program " + text + ": not a program number";
                return false;
            }
        } else if (word == "--set") {
            if (!value(text)) return false;
            long long index;
            float setting;
            if (!parseAssignment(text, index, setting)) {
                error = "--set " + text + ": expected INDEX=VALUE with a finite number as VALUE";
                return false;
            }
            options.settings.push_back({index, setting});
        } else if (word == "--block") {
            if (!value(text)) return false;
            if (!parseInteger(text, options.block) || options.block < 1 ||
                options.block > kLargestBlock) {
                error = "--block " + text + ": the block size must be 1 to " +
                        std::to_string(kLargestBlock) + " frames";
                return false;
            }
        } else if (word == "--latency") {
            if (!value(text)) return false;
            if (!parseInteger(text, options.latency) || options.latency < 0 ||
                options.latency > INT32_MAX) {
                error = "--latency " + text + ": not a latency in samples";
                return false;
            }
        } else if (word == "--format") {
            if (!value(options.format)) return false;
        } else if (word.size() > 1 && word[0] == '-' && word[1] == '-') {
            error = word + ": unknown option";
            return false;
        } else {
            positional.push_back(word);
        }
    }
    if (positional.size() != 3) {
        error = "process takes PLUGIN IN OUT and options";
        return false;
    }
    options.plugin = positional[0];
    options.input = positional[1];
    options.output = positional[2];
    return true;
}

// A bar on stderr for work that takes more than a moment, when someone is watching.
class Progress {
  public:
    explicit Progress(sf_count_t totalFrames)
        : total(totalFrames), shown(isatty(STDERR_FILENO) && totalFrames > 0) {}
    ~Progress() {
        if (drawn) std::fputs("\n", stderr);
    }
    void update(sf_count_t done) {
        if (!shown) return;
        const auto elapsed = std::chrono::steady_clock::now() - started;
        if (elapsed < std::chrono::milliseconds(500)) return;
        const int percent = static_cast<int>(done * 100 / total);
        if (drawn && percent == lastPercent) return;
        const int filled = percent * 40 / 100;
        std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(),
                     std::string(40 - filled, ' ').c_str(), percent);
        drawn = true;
        lastPercent = percent;
    }

  private:
    const sf_count_t total;
    const bool shown;
    bool drawn = false;
    int lastPercent = -1;
    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// The first and the last channel of each frame (the same one for a mono file).
void deinterleave(const float* frames, int channels, sf_count_t count, float* left, float* right) {
    sf_count_t i = 0;
    if (channels == 2) {
#ifdef __SSE2__
        for (; i + 4 <= count; i += 4) {
            const __m128 first = _mm_loadu_ps(frames + 2 * i);
            const __m128 second = _mm_loadu_ps(frames + 2 * i + 4);
            _mm_storeu_ps(left + i, _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
            _mm_storeu_ps(right + i, _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
        }
#endif
        for (; i < count; ++i) {
            left[i] = frames[2 * i];
            right[i] = frames[2 * i + 1];
        }
    } else {
        for (; i < count; ++i) left[i] = right[i] = frames[i];
    }
}

void interleave(const float* left, const float* right, sf_count_t count, float* frames) {
    sf_count_t i = 0;
#ifdef __SSE2__
    for (; i + 4 <= count; i += 4) {
        const __m128 l = _mm_loadu_ps(left + i);
        const __m128 r = _mm_loadu_ps(right + i);
        _mm_storeu_ps(frames + 2 * i, _mm_unpacklo_ps(l, r));
        _mm_storeu_ps(frames + 2 * i + 4, _mm_unpackhi_ps(l, r));
    }
#endif
    for (; i < count; ++i) {
        frames[2 * i] = left[i];
        frames[2 * i + 1] = right[i];
    }
}

}  // namespace

int processCommand(const Arguments& arguments) {
    ProcessOptions options;
    std::string error;
    if (!parseOptions(arguments, options, error)) return fail(error);

    AudioReader reader;
    if (!reader.open(options.input, error)) return fail(error);
    if (reader.channels() > 2)
        return fail(options.input + ": has " + std::to_string(reader.channels()) +
                    " channels; only mono and stereo files can be processed");

    HostSettings settings;
    settings.sampleRate = static_cast<float>(reader.sampleRate());
    settings.blockSize = static_cast<VstInt32>(options.block);
    settings.outputLatency = static_cast<VstInt32>(options.latency);
    auto host = PluginHost::load(options.plugin, settings, error);
    if (!host) return fail(error);
    AEffect* effect = host->effect();
    if (effect->numInputs != 2 || effect->numOutputs != 2)
        return fail(options.plugin + ": has " + std::to_string(effect->numInputs) + " inputs and " +
                    std::to_string(effect->numOutputs) +
                    " outputs; only two-in two-out plug-ins can process stereo files");
    if (options.program >= effect->numPrograms)
        return fail("--program " + std::to_string(options.program) +
                    ": the plug-in has programs 0 to " + std::to_string(effect->numPrograms - 1));
    for (const auto& setting : options.settings)
        if (setting.first < 0 || setting.first >= effect->numParams)
            return fail("--set " + std::to_string(setting.first) +
                        "=...: the plug-in has parameters 0 to " +
                        std::to_string(effect->numParams - 1));
    if (!options.accumulating && !(effect->flags & effFlagsCanReplacing))
        return fail(options.plugin + ": cannot process replacing; use --accumulating");

    AudioWriter writer;
    if (!writer.open(options.output, reader.sampleRate(), 2, options.format, error))
        return fail(error);

    host->dispatch(effSetSampleRate, 0, 0, nullptr, settings.sampleRate);
    host->dispatch(effSetBlockSize, 0, settings.blockSize);
    host->suspend();  // effects that take the rate up when suspended see the file's
    if (options.program >= 0) host->dispatch(effSetProgram, 0, options.program);
    for (const auto& setting : options.settings)
        host->setParameter(static_cast<VstInt32>(setting.first), setting.second);
    host->resume();

    // The file is read and written in chunks of whole blocks, so that the plug-in sees
    // exactly the blocks it would if each were read alone, with few file calls.
    const auto block = static_cast<sf_count_t>(options.block);
    const sf_count_t chunk = block * std::max<sf_count_t>(1, kChunkFrames / block);
    // The Vorbis encoder's bytes depend on how the samples are handed to it: it gets them
    // block by block, as if each block were written alone.
    const sf_count_t writePiece = options.format == "vorbis" ? block : chunk;
    const int channels = reader.channels();
    std::vector<float> interleaved(static_cast<size_t>(chunk) * 2);
    std::vector<float> inLeft(chunk), inRight(chunk), outLeft(chunk), outRight(chunk);
    Progress progress(reader.frames());
    sf_count_t done = 0;
    for (;;) {
        const sf_count_t frames = reader.read(interleaved.data(), chunk);
        if (frames <= 0) break;
        deinterleave(interleaved.data(), channels, frames, inLeft.data(), inRight.data());
        if (options.accumulating) {
            std::fill(outLeft.begin(), outLeft.begin() + frames, 0.0f);
            std::fill(outRight.begin(), outRight.begin() + frames, 0.0f);
        }
        for (sf_count_t start = 0; start < frames; start += block) {
            const auto count = static_cast<VstInt32>(std::min(block, frames - start));
            float* inputs[] = {inLeft.data() + start, inRight.data() + start};
            float* outputs[] = {outLeft.data() + start, outRight.data() + start};
            if (options.accumulating)
                host->process(inputs, outputs, count);
            else
                host->processReplacing(inputs, outputs, count);
        }
        interleave(outLeft.data(), outRight.data(), frames, interleaved.data());
        for (sf_count_t start = 0; start < frames; start += writePiece)
            if (!writer.write(interleaved.data() + 2 * start, std::min(writePiece, frames - start)))
                return fail(options.output + ": cannot write: " + sf_strerror(nullptr));
        done += frames;
        progress.update(done);
    }
    host->suspend();
    if (!writer.commit(error)) return fail(error);
    return 0;
}
