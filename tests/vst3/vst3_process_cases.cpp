#include "tests/vst3/vst3_process_cases.h"

#include <sndfile.h>

#include "tests/support/test_host.h"

std::vector<Vst3ProcessCase> vst3ProcessCases() {
    using Options = std::vector<std::string>;
    struct Settings {
        const char* name;
        Options vst2, vst3;
    };
    const struct {
        const char* library;
        std::vector<Settings> settings;
    } plugins[] = {
        {"Kiv_Balvetta",
         {{"defaults", {}, {}},
          {"program", {"--program", "3"}, {"--program", "3"}},
          {"settings",
           {"--set", "0=0.9", "--set", "2=0.2", "--set", "6=1", "--set", "1=0.7"},
           {"--set", "0=0.9", "--set", "2=0.2", "--set", "6=1", "--set", "1=0.7"}}}},
        {"Kiv_Lumaphase",
         {{"defaults", {}, {}},
          {"program", {"--program", "7"}, {"--program", "7"}},
          {"settings", {"--set", "1=1", "--set", "3=1"}, {"--set", "1=1", "--set", "3=1"}}}},
        {"Kiv_Spatiora",
         {{"defaults", {}, {}},
          {"program", {"--program", "8"}, {"--program", "8"}},
          {"program in odd blocks",
           {"--program", "17", "--block", "333"},
           {"--program", "17", "--block", "333"}},
          {"settings",
           {"--set", "5=1", "--set", "0=0.7", "--set", "1=0.6", "--set", "2=0.3"},
           {"--set", "5=0.5", "--set", "0=0.7", "--set", "1=0.6", "--set", "2=0.3"}},
          {"program then settings",
           {"--program", "12", "--set", "5=2", "--set", "1=0.1"},
           {"--program", "12", "--set", "5=1", "--set", "1=0.1"}}}},
        {"Kiv_Dualmira",
         {{"defaults", {}, {}},
          {"program", {"--program", "10"}, {"--program", "10"}},
          {"settings",
           {"--set", "0=0.4", "--set", "1=0.8", "--set", "2=0.6", "--set", "4=1"},
           {"--set", "0=0.4", "--set", "1=0.8", "--set", "2=0.6", "--set", "4=1"}}}},
    };
    std::vector<Vst3ProcessCase> cases;
    for (int rate : {44100, 48000})
        for (const auto& plugin : plugins)
            for (const Settings& settings : plugin.settings)
                cases.push_back(
                    {settings.name, plugin.library, rate, settings.vst2, settings.vst3});
    return cases;
}

std::string writeVst3Clip(const std::string& folder, int rate) {
    const std::string path = folder + "/clip" + std::to_string(rate) + ".wav";
    const size_t frames = static_cast<size_t>(rate / 4);
    const StereoBuffer signal = testSignal(frames, static_cast<unsigned>(rate));
    std::vector<float> samples;
    for (size_t i = 0; i < frames; ++i) {
        samples.push_back(signal.left[i]);
        samples.push_back(signal.right[i]);
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return "";
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    return path;
}

std::string wavData(const std::string& bytes) {
    auto word = [&](size_t at) {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = word(at + 4);
        if (bytes.compare(at, 4, "data") == 0) return bytes.substr(at + 8, size);
        at += 8 + size + (size & 1);
    }
    return "";
}
