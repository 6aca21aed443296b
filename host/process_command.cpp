// kivhost process: a sound file through a plug-in, block by block, into another file.
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "host/audio_files.h"
#include "host/commands.h"
#include "host/hosted_plugin.h"
#include "host/options.h"
#include "host/pending_file.h"

namespace {

// 1048576 frames, well within the 32-bit block size and frame counts that plug-ins are given.
constexpr long long kLargestBlock = 1 << 20;
// Frames read from and written to the files at a time, rounded down to whole blocks: few
// file calls, and buffers that stay in the cache.
constexpr long long kChunkFrames = 1 << 13;

struct ProcessOptions {
    std::string plugin, input, output, sidechain;
    // -1 means that no program was asked for, so the plug-in keeps the one it starts with; the
    // parser refuses negative numbers from the user.
    long long program = -1;
    std::vector<ParameterSetting> settings;
    bool forceValues = false;
    long long block = 512;
    bool accumulating = false;
    bool allOutputs = false;
    long long latency = 0;
    std::string format = "float";
};

// Parses the arguments; on error sets the message and answers false.
bool parseOptions(const Arguments& arguments, ProcessOptions& options, std::string& error) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // Takes the next argument as the option's value and moves the index past it, so the loop
        // does not see it again. The value is not inspected: in "--sidechain --format" the second
        // word becomes the file name.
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
        } else if (word == "--all-outputs") {
            options.allOutputs = true;
        } else if (word == "--force-value") {
            options.forceValues = true;
        } else if (word == "--program") {
            if (!value(text)) return false;
            if (!parseInteger(text, options.program) || options.program < 0) {
                error = "--program " + text + ": not a program number";
                return false;
            }
        } else if (word == "--set") {
            if (!value(text)) return false;
            ParameterSetting setting;
            if (!parseAssignment(text, setting)) {
                error = "--set " + text + ": expected INDEX=VALUE with a finite number as VALUE";
                return false;
            }
            // Kept in the order given, repeats included, which lets a later setting of the same
            // index win when they are applied.
            options.settings.push_back(setting);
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
            // Any text is accepted here; it is passed on to the writer when the output is opened.
            if (!value(options.format)) return false;
        } else if (word == "--sidechain") {
            if (!value(options.sidechain)) return false;
        } else if (word.size() > 1 && word[0] == '-' && word[1] == '-') {
            error = word + ": unknown option";
            return false;
        } else {
            positional.push_back(word);
        }
    }
    // Counted after the loop, so options may stand before, between or after the three names.
    if (positional.size() != 3) {
        error = "process takes PLUGIN IN OUT and options";
        return false;
    }
    options.plugin = positional[0];
    options.input = positional[1];
    options.output = positional[2];
    return true;
}

// How the file's channels meet the plug-in's pins. The first inputs, as many as the
// plug-in has outputs and at most two, take the file; the inputs after them are side-chain
// inputs. A plug-in with one output runs once per channel of the file, every instance with
// the same settings; any other runs once.
struct Routing {
    int fileChannels = 0;
    int instances = 1;
    int mainInputs = 0;  // per instance
    int sideInputs = 0;  // per instance
    bool perChannel = false;
    int outputChannels = 0;  // of the written file: per channel, or the instance's first outputs
};

// Fills the routing from the plug-in's pins and the file's channels, and expects a fresh Routing,
// whose defaults it partly keeps. Two inputs and two outputs give two main inputs; four inputs and
// two outputs give two main and two side-chain inputs. Two inputs and one output give one main and
// one side-chain input, and for a stereo file two instances.
bool routeChannels(const std::string& plugin, const std::string& input, HostedPlugin& hosted,
                   int channels, bool allOutputs, Routing& routing, std::string& error) {
    const int inputs = hosted.inputCount(), outputs = hosted.outputCount();
    if (inputs < 1) {
        error = plugin +
                ": has no audio inputs (an instrument?); kivhost process runs effects on sound "
                "files";
        return false;
    }
    if (outputs < 1) {
        error = plugin + ": has no audio outputs";
        return false;
    }
    routing.fileChannels = channels;
    routing.mainInputs = std::min({inputs, outputs, 2});
    routing.sideInputs = inputs - routing.mainInputs;
    // Decided before the limit on channels below: with an instance for each channel, a file of six
    // channels simply needs six instances.
    if (outputs == 1) {
        routing.perChannel = true;
        routing.instances = channels;
        routing.outputChannels = channels;
        return true;
    }
    // A plug-in with one main input is not held to this limit, because it is fed the mean of
    // however many channels there are.
    if (routing.mainInputs == 2 && channels > 2) {
        error = input + ": has " + std::to_string(channels) +
                " channels; only mono and stereo files can be processed";
        return false;
    }
    // At least two outputs exist here, the single one having been dealt with above, so the first
    // two can be taken without a further check.
    routing.outputChannels = allOutputs ? outputs : 2;
    return true;
}

// A bar on stderr for work that takes more than a moment, when someone is watching.
class Progress {
  public:
    // Zero total frames turns the bar off, which also keeps update() from dividing by zero. So
    // does a stderr that is not a terminal, where carriage returns would only clutter a log.
    explicit Progress(sf_count_t totalFrames)
        : total(totalFrames), shown(isatty(STDERR_FILENO) && totalFrames > 0) {}
    ~Progress() {
        // Moves off the bar's line, which has no line end of its own, so that later messages start
        // on a fresh one.
        if (drawn) std::fputs("\n", stderr);
    }
    void update(sf_count_t done) {
        if (!shown) return;
        const auto elapsed = std::chrono::steady_clock::now() - started;
        if (elapsed < std::chrono::milliseconds(500)) return;
        const int percent = static_cast<int>(done * 100 / total);
        // Called after every chunk, but redraws only when the whole percentage has changed.
        if (drawn && percent == lastPercent) return;
        // The bar is 40 cells wide and rounds down: 37 percent gives 37 * 40 / 100 = 14 filled
        // cells and 26 blank ones.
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
            // The two loads hold L0 R0 L1 R1 and L2 R2 L3 R3. Elements 0 and 2 of each make the
            // left samples L0 to L3, and elements 1 and 3 the right ones.
            _mm_storeu_ps(left + i, _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
            _mm_storeu_ps(right + i, _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
        }
#endif
        // Finishes what the groups of four leave over, or does all the work without SSE2: of 10
        // frames, 8 go above and 2 here.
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
        // The low halves give l0 r0 l1 r1 and the high halves l2 r2 l3 r3, so four frames take two
        // stores. Unaligned loads and stores are used because block lengths and vectors promise no
        // alignment.
        _mm_storeu_ps(frames + 2 * i, _mm_unpacklo_ps(l, r));
        _mm_storeu_ps(frames + 2 * i + 4, _mm_unpackhi_ps(l, r));
    }
#endif
    for (; i < count; ++i) {
        frames[2 * i] = left[i];
        frames[2 * i + 1] = right[i];
    }
}

// One channel of interleaved frames, or (channel -1) the mean of all channels.
void takeChannel(const float* frames, int channels, int channel, sf_count_t count, float* out) {
    if (channel >= 0) {
        for (sf_count_t i = 0; i < count; ++i) out[i] = frames[i * channels + channel];
        return;
    }
    if (channels == 2) {
        for (sf_count_t i = 0; i < count; ++i) out[i] = 0.5f * (frames[2 * i] + frames[2 * i + 1]);
        return;
    }
    const float scale = 1.0f / static_cast<float>(channels);
    for (sf_count_t i = 0; i < count; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) sum += frames[i * channels + c];
        out[i] = sum * scale;
    }
}

// True when a sample of the interleaved frames is NaN or infinite.
bool anyNotFinite(const float* samples, size_t count) {
    size_t i = 0;
#ifdef __SSE2__
    // x * 0 is 0 for finite x, NaN otherwise; NaN stays in the sum.
    __m128 sum = _mm_setzero_ps();
    const __m128 zero = _mm_setzero_ps();
    for (; i + 4 <= count; i += 4)
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(samples + i), zero));
    // A value compares as unordered with itself only when it is NaN, so one set bit in the mask
    // means that a sample in that lane was NaN or infinite.
    if (_mm_movemask_ps(_mm_cmpunord_ps(sum, sum))) return true;
#endif
    for (; i < count; ++i)
        if (!std::isfinite(samples[i])) return true;
    return false;
}

// One instance of the plug-in with a buffer per pin.
struct Instance {
    std::unique_ptr<HostedPlugin> host;
    std::vector<std::vector<float>> inputs, outputs;
    std::vector<float*> inputPointers, outputPointers;
};

// The file each side-chain input of an instance reads: a channel of the side-chain file,
// or (-1) the mean of its channels.
int sidechainChannel(const Routing& routing, int instance, int input, int sidechainChannels) {
    if (sidechainChannels == 1) return 0;
    if (routing.perChannel) return sidechainChannels == routing.fileChannels ? instance : -1;
    return sidechainChannels == routing.sideInputs ? input : -1;
}

void note(const std::string& text) {
    std::fprintf(stderr, "kivhost: note: %s\n", text.c_str());
}

}  // namespace

// Checks the arguments, the input, the plug-in and the side-chain before it opens the output, so
// that a mistake in any of them ends the run before an output is begun. Then it prepares the
// instances, passes the sound through in chunks and gives the output its name at the very end.
int processCommand(const Arguments& arguments) {
    ProcessOptions options;
    std::string error;
    if (!parseOptions(arguments, options, error)) return fail(error);

    AudioReader reader;
    if (!reader.open(options.input, error)) return fail(error);
    const int channels = reader.channels();

    HostSettings settings;
    settings.sampleRate = static_cast<float>(reader.sampleRate());
    settings.blockSize = static_cast<VstInt32>(options.block);
    settings.outputLatency = static_cast<VstInt32>(options.latency);
    // One instance is loaded first, because its pin counts decide whether others are needed.
    std::vector<Instance> instances(1);
    instances[0].host = loadHostedPlugin(options.plugin, settings, error);
    if (!instances[0].host) return fail(error);
    // Refers to the plug-in object itself, not to the vector's element, so it stays valid when the
    // vector grows and moves its elements below.
    HostedPlugin& first = *instances[0].host;
    const int pluginInputs = first.inputCount(), pluginOutputs = first.outputCount();
    Routing routing;
    if (!routeChannels(options.plugin, options.input, first, channels, options.allOutputs, routing,
                       error))
        return fail(error);
    // The -1 of an absent --program passes this test. Programs count from 0, so with 16 of them
    // the highest accepted is 15.
    if (options.program >= first.programCount())
        return fail("--program " + std::to_string(options.program) +
                    ": the plug-in has programs 0 to " + std::to_string(first.programCount() - 1));
    if (!checkSettings(first, options.settings, options.forceValues, error)) return fail(error);
    if (options.accumulating && !first.canAccumulate())
        return fail(options.plugin + ": " + first.interfaceName() +
                    " plug-ins cannot process accumulating");
    if (!options.accumulating && !first.canReplace())
        return fail(options.plugin + ": cannot process replacing; use --accumulating");

    AudioReader sidechain;
    int sidechainChannels = 0;
    if (!options.sidechain.empty()) {
        if (routing.sideInputs == 0)
            return fail("--sidechain " + options.sidechain + ": " + options.plugin +
                        " has no side-chain inputs");
        if (!sidechain.open(options.sidechain, error)) return fail(error);
        // Side-chain and input are paired frame by frame without resampling, so different rates
        // would make them drift apart.
        if (sidechain.sampleRate() != reader.sampleRate())
            return fail(options.sidechain + ": its rate (" +
                        std::to_string(sidechain.sampleRate()) + " Hz) is not the rate of " +
                        options.input + " (" + std::to_string(reader.sampleRate()) + " Hz)");
        sidechainChannels = sidechain.channels();
    }

    // Starts at 1, as the first instance is already loaded. With a single instance the loop does
    // nothing.
    for (int i = 1; i < routing.instances; ++i) {
        instances.emplace_back();
        instances.back().host = loadHostedPlugin(options.plugin, settings, error);
        if (!instances.back().host) return fail(error);
    }

    if (routing.perChannel && channels > 1)
        note(options.plugin + " has one output: one instance runs on each of the file's " +
             std::to_string(channels) + " channels");
    if (!routing.perChannel && routing.mainInputs == 1 && channels > 1)
        note(options.plugin + " has one input: it takes the mean of the file's " +
             std::to_string(channels) + " channels (the mono sum)");
    if (routing.sideInputs > 0 && sidechainChannels == 0)
        note(options.plugin + ": side-chain input" + (routing.sideInputs > 1 ? "s " : " ") +
             std::to_string(routing.mainInputs) +
             (routing.sideInputs > 1
                  ? " to " + std::to_string(routing.mainInputs + routing.sideInputs - 1)
                  : "") +
             (routing.sideInputs > 1 ? " get" : " gets") + " silence (--sidechain FILE feeds " +
             (routing.sideInputs > 1 ? "them)" : "it)"));
    // Asking for instance 0 and input 0 is enough: whether channels are mixed depends on the
    // counts alone, not on which instance or input is asked about.
    if (sidechainChannels > 1 && sidechainChannel(routing, 0, 0, sidechainChannels) < 0)
        note(options.sidechain + ": its " + std::to_string(sidechainChannels) +
             " channels are mixed to mono for the side-chain");
    if (!routing.perChannel && pluginOutputs > 2 && !options.allOutputs)
        note(options.plugin + " has " + std::to_string(pluginOutputs) +
             " outputs: the first two are written (--all-outputs writes them all)");

    AudioWriter writer;
    if (!writer.open(options.output, reader.sampleRate(), routing.outputChannels, options.format,
                     reader.frames(), error))
        return fail(error);

    // The file is read and written in chunks of whole blocks, so that the plug-in sees
    // exactly the blocks it would if each were read alone, with few file calls.
    const auto block = static_cast<sf_count_t>(options.block);
    // Blocks of 512 give 8192 / 512 = 16 blocks, 8192 frames. Blocks of 1000 give 8, thus 8000
    // frames. Blocks of 20000 would give 0, which is raised to 1, so a chunk holds one whole
    // block.
    const sf_count_t chunk = block * std::max<sf_count_t>(1, kChunkFrames / block);
    for (Instance& instance : instances) {
        HostedPlugin& host = *instance.host;
        setInsidePlugin(true);
        host.prepare();
        // The program comes first and the single parameters after it, so that --set changes the
        // chosen program rather than being overwritten by it. Both are done before processing
        // resumes.
        if (options.program >= 0) host.setProgram(static_cast<int>(options.program));
        for (const auto& setting : options.settings)
            host.setParameter(static_cast<int>(setting.index), setting.value);
        host.resume();
        setInsidePlugin(false);
        instance.inputs.assign(pluginInputs, std::vector<float>(chunk));
        instance.outputs.assign(pluginOutputs, std::vector<float>(chunk));
        instance.inputPointers.resize(pluginInputs);
        instance.outputPointers.resize(pluginOutputs);
    }

    // The Vorbis encoder's bytes depend on how the samples are handed to it: it gets them
    // block by block, as if each block were written alone.
    const sf_count_t writePiece = options.format == "vorbis" ? block : chunk;
    const bool stereoPath = !routing.perChannel && routing.mainInputs == 2;
    const int outputChannels = routing.outputChannels;
    std::vector<float> interleaved(static_cast<size_t>(chunk) * channels);
    // Room for one channel is kept even without a side-chain, so that the clearing in the loop has
    // a valid range.
    std::vector<float> sidechainFrames(static_cast<size_t>(chunk) * std::max(1, sidechainChannels));
    std::vector<float> written(static_cast<size_t>(chunk) * outputChannels);
    sf_count_t done = 0;
    sf_count_t firstNotFinite = -1;
    int notFiniteChannel = 0;
    float notFiniteValue = 0.0f;
    {
        // The enclosing braces end the bar before the messages that follow the loop.
        Progress progress(reader.frames());
        for (;;) {
            const sf_count_t frames = reader.read(interleaved.data(), chunk);
            // Zero may be the end of the file or a failed read; the two are told apart after the
            // loop.
            if (frames <= 0) break;
            sf_count_t sidechainRead = 0;
            if (sidechainChannels) sidechainRead = sidechain.read(sidechainFrames.data(), frames);
            // A side-chain that ends before the input goes on as silence. If 100 of 512 stereo
            // frames were read, samples 200 to 1023 are cleared, so nothing of the previous chunk
            // is heard again.
            std::fill(sidechainFrames.begin() + sidechainRead * sidechainChannels,
                      sidechainFrames.begin() + frames * std::max(1, sidechainChannels), 0.0f);
            for (size_t n = 0; n < instances.size(); ++n) {
                Instance& instance = instances[n];
                auto& in = instance.inputs;
                if (routing.perChannel)
                    takeChannel(interleaved.data(), channels, static_cast<int>(n), frames,
                                in[0].data());
                else if (stereoPath)
                    deinterleave(interleaved.data(), channels, frames, in[0].data(), in[1].data());
                else
                    takeChannel(interleaved.data(), channels, channels == 1 ? 0 : -1, frames,
                                in[0].data());
                for (int k = 0; k < routing.sideInputs; ++k) {
                    // Side-chain inputs come after the main ones: with two main inputs, side-chain
                    // input 0 is pin 2.
                    float* side = in[routing.mainInputs + k].data();
                    if (sidechainChannels)
                        takeChannel(
                            sidechainFrames.data(), sidechainChannels,
                            sidechainChannel(routing, static_cast<int>(n), k, sidechainChannels),
                            frames, side);
                    else
                        std::fill(side, side + frames, 0.0f);
                }
                // Accumulating adds to what the buffers hold, so without clearing them the
                // previous chunk's output would be added to this one.
                if (options.accumulating)
                    for (auto& output : instance.outputs)
                        std::fill(output.begin(), output.begin() + frames, 0.0f);
                setInsidePlugin(true);
                // A chunk is a multiple of the block, so a short block comes up only when a read
                // returns fewer frames: 1300 frames in blocks of 512 are passed as 512, 512 and
                // 276.
                for (sf_count_t start = 0; start < frames; start += block) {
                    const auto count = static_cast<VstInt32>(std::min(block, frames - start));
                    for (size_t p = 0; p < in.size(); ++p)
                        instance.inputPointers[p] = in[p].data() + start;
                    for (size_t p = 0; p < instance.outputs.size(); ++p)
                        instance.outputPointers[p] = instance.outputs[p].data() + start;
                    if (options.accumulating)
                        instance.host->accumulate(instance.inputPointers.data(),
                                                  instance.outputPointers.data(), count);
                    else
                        instance.host->process(instance.inputPointers.data(),
                                               instance.outputPointers.data(), count);
                }
                setInsidePlugin(false);
            }
            // The quick path needs both channels from one instance. In per-channel routing each
            // instance has a single output, so a stereo file takes the general loop, which picks
            // the source by instance.
            if (outputChannels == 2 && !routing.perChannel) {
                interleave(instances[0].outputs[0].data(), instances[0].outputs[1].data(), frames,
                           written.data());
            } else {
                for (int c = 0; c < outputChannels; ++c) {
                    const float* source = routing.perChannel ? instances[c].outputs[0].data()
                                                             : instances[0].outputs[c].data();
                    for (sf_count_t i = 0; i < frames; ++i)
                        written[i * outputChannels + c] = source[i];
                }
            }
            // Looks at each chunk until the first bad sample is found, and no further after that.
            // The fast test covers the whole chunk, and the slower search for the position runs at
            // most once.
            if (firstNotFinite < 0 &&
                anyNotFinite(written.data(), static_cast<size_t>(frames) * outputChannels)) {
                for (sf_count_t i = 0; i < frames * outputChannels; ++i) {
                    if (std::isfinite(written[i])) continue;
                    // Frames count from the start of the file and channels from 0: in stereo with
                    // 8192 frames done, sample 5 lies in frame 8192 + 5 / 2 = 8194, channel 1.
                    firstNotFinite = done + i / outputChannels;
                    notFiniteChannel = static_cast<int>(i % outputChannels);
                    notFiniteValue = written[i];
                    break;
                }
            }
            // For other formats a piece is a whole chunk, so this runs once per chunk. The offset
            // is in frames and has to be multiplied by the channels to reach the sample.
            for (sf_count_t start = 0; start < frames; start += writePiece)
                if (!writer.write(written.data() + outputChannels * start,
                                  std::min(writePiece, frames - start), error))
                    return fail(error);
            done += frames;
            progress.update(done);
        }
    }
    std::string readError;
    // Checked before the commit, so that an input cut short by a read error does not end up as a
    // complete-looking output.
    if (reader.failed(readError)) return fail(options.input + ": cannot read: " + readError);
    for (Instance& instance : instances) instance.host->suspend();
    // The input is closed before the output takes its name, which may be the input's.
    reader.close();
    if (!writer.commit(error)) return fail(error);
    // Such values are written as they are and only reported: the output is already in place, and
    // the command still answers 0.
    if (firstNotFinite >= 0)
        std::fprintf(stderr,
                     "kivhost: warning: the plug-in's output holds %s, first at frame %lld of "
                     "channel %d\n",
                     std::isnan(notFiniteValue) ? "NaN" : "infinite values",
                     static_cast<long long>(firstNotFinite), notFiniteChannel);
    return 0;
}
