// kivhost process: a sound file through a plug-in, block by block, into another file.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "host/audio_files.h"
#include "host/commands.h"
#include "host/options.h"
#include "host/plugin_host.h"

namespace {

constexpr long long kLargestBlock = 1 << 20;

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

    const auto block = static_cast<sf_count_t>(options.block);
    const int channels = reader.channels();
    std::vector<float> interleaved(static_cast<size_t>(block) * 2);
    std::vector<float> inLeft(block), inRight(block), outLeft(block), outRight(block);
    float* inputs[] = {inLeft.data(), inRight.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    Progress progress(reader.frames());
    sf_count_t done = 0;
    for (;;) {
        const sf_count_t frames = reader.read(interleaved.data(), block);
        if (frames <= 0) break;
        for (sf_count_t i = 0; i < frames; ++i) {
            inLeft[i] = interleaved[i * channels];
            inRight[i] = interleaved[i * channels + channels - 1];  // mono feeds both
        }
        if (options.accumulating) {
            std::fill(outLeft.begin(), outLeft.begin() + frames, 0.0f);
            std::fill(outRight.begin(), outRight.begin() + frames, 0.0f);
            host->process(inputs, outputs, static_cast<VstInt32>(frames));
        } else {
            host->processReplacing(inputs, outputs, static_cast<VstInt32>(frames));
        }
        for (sf_count_t i = 0; i < frames; ++i) {
            interleaved[i * 2] = outLeft[i];
            interleaved[i * 2 + 1] = outRight[i];
        }
        if (!writer.write(interleaved.data(), frames))
            return fail(options.output + ": cannot write: " + sf_strerror(nullptr));
        done += frames;
        progress.update(done);
    }
    host->suspend();
    if (!writer.commit(error)) return fail(error);
    return 0;
}
