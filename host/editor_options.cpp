/*
 * Prepares what the editor commands need before a window opens. parseEditorOptions turns the words
 * into EditorOptions, checking their form only; readStereoSound loads a whole sound file into two
 * channels; loadForEditor loads the plug-in, checks program and settings against it, applies them
 * and resumes it. Each reports failure through its error string, with false or null as the answer.
 */
#include "host/editor_options.h"

#include "host/audio_files.h"
#include "host/options.h"

bool parseEditorOptions(const std::vector<std::string>& arguments, bool snapshot,
                        EditorOptions& options, std::string& error) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        std::string text;
        // A single dash does not make an option, so a word such as -x counts as positional.
        const bool isOption = word.size() > 1 && word[0] == '-' && word[1] == '-';
        if (word == "--force-value") {
            options.forceValues = true;
            continue;
        }
        // Every option but --force-value takes a value, so this check can stand before the name is
        // known: an unknown option as the last word gets this message as well.
        if (isOption && i + 1 >= arguments.size()) {
            error = word + ": a value must follow";
            return false;
        }
        if (isOption) text = arguments[i + 1];
        if (word == "--program") {
            if (!parseInteger(text, options.program) || options.program < 0) {
                error = "--program " + text + ": not a program number";
                return false;
            }
        } else if (word == "--set") {
            ParameterSetting setting;
            if (!parseAssignment(text, setting)) {
                error = "--set " + text + ": expected INDEX=VALUE with a finite number as VALUE";
                return false;
            }
            options.settings.push_back(setting);
        } else if (word == "--audio") {
            options.audio = text;
        } else if (snapshot && word == "--at") {
            if (!parseFiniteFloat(text, options.at) || options.at < 0.0f) {
                error = "--at " + text + ": not a time in seconds";
                return false;
            }
        } else if (snapshot && word == "--click") {
            int x, y;
            if (!parseClick(text, x, y)) {
                error = "--click " + text + ": expected X,Y in the editor's pixels";
                return false;
            }
            options.clicks.push_back({x, y});
        } else if (isOption) {
            // The gui command also ends here for --at and --click, which are matched only for
            // snapshots.
            error = word + ": unknown option";
            return false;
        } else {
            positional.push_back(word);
            continue;
        }
        // Steps over the value just used; flags and positional words continue earlier and so skip
        // this.
        ++i;
    }
    const size_t expected = snapshot ? 2 : 1;
    if (positional.size() != expected) {
        error =
            snapshot ? "snapshot takes PLUGIN OUT.png and options" : "gui takes PLUGIN and options";
        return false;
    }
    // A negative time means --at was not given, so even --at 0 requires a sound.
    if (options.at >= 0.0f && options.audio.empty()) {
        error = "--at needs --audio";
        return false;
    }
    options.plugin = positional[0];
    if (snapshot) options.picture = positional[1];
    return true;
}

bool readStereoSound(const std::string& path, StereoSound& sound, std::string& error) {
    AudioReader reader;
    if (!reader.open(path, error)) return false;
    const int channels = reader.channels();
    if (channels > 2) {
        error = path + ": has " + std::to_string(channels) +
                " channels; only mono and stereo files can be played";
        return false;
    }
    std::vector<float> frames(static_cast<size_t>(reader.frames()) * channels);
    const sf_count_t read = reader.read(frames.data(), reader.frames());
    // Runs to the count actually read, so a short read adds no silent tail. With two channels,
    // frame 3 takes samples 6 and 7; with one, both indexes are 3 and the sides are equal.
    for (sf_count_t i = 0; i < read; ++i) {
        sound.left.push_back(frames[i * channels]);
        sound.right.push_back(frames[i * channels + channels - 1]);
    }
    sound.sampleRate = static_cast<float>(reader.sampleRate());
    return true;
}

std::unique_ptr<HostedPlugin> loadForEditor(const EditorOptions& options, float sampleRate,
                                            int blockSize, std::string& error) {
    HostSettings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = blockSize;
    auto plugin = loadHostedPlugin(options.plugin, settings, error);
    if (!plugin) return nullptr;
    if (plugin->inputCount() != 2 || plugin->outputCount() != 2) {
        error = options.plugin + ": not a two-in two-out plug-in";
        return nullptr;
    }
    // The default of -1 passes, even for a plug-in without programs, and leaves its program alone
    // below.
    if (options.program >= plugin->programCount()) {
        error = "--program " + std::to_string(options.program) +
                ": the plug-in has programs 0 to " + std::to_string(plugin->programCount() - 1);
        return nullptr;
    }
    // Checked before anything is applied, so a refused setting returns null with the plug-in not
    // yet prepared.
    if (!checkSettings(*plugin, options.settings, options.forceValues, error)) return nullptr;
    plugin->prepare();
    // The program goes first because loading it may change the parameters; the settings then
    // override its values, and of two for the same index the later wins.
    if (options.program >= 0) plugin->setProgram(static_cast<int>(options.program));
    for (const auto& setting : options.settings)
        plugin->setParameter(static_cast<int>(setting.index), setting.value);
    plugin->resume();
    return plugin;
}
