/*
 * Renders one clip through two plug-ins with kivhost and compares the sample data as raw bytes.
 * Both runs take the same option words, and each writes its own file in the caller's folder, which
 * a later call with that folder overwrites.
 */
#include "tests/support/interface_comparison.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/test_host.h"

const std::vector<std::vector<std::string>> comparedOptions = {
    {},
    {"--program", "3"},
    {"--set", "0=0.9", "--set", "1=0.2", "--set", "3=0"},
    {"--block", "1024", "--program", "1", "--set", "2=0.8"},
};

void expectTheSameOutput(const std::string& plugin, const std::string& reference,
                         const std::string& clip, const std::vector<std::string>& options,
                         const TemporaryFolder& folder) {
    std::string shown;
    for (const std::string& option : options) shown += " " + option;
    Sound outputs[2];
    const std::string* plugins[] = {&plugin, &reference};
    for (int i = 0; i < 2; ++i) {
        const std::string out = folder.path(i == 0 ? "plugin.wav" : "reference.wav");
        std::vector<std::string> words = {kivhostPath(), "process", *plugins[i], clip, out};
        words.insert(words.end(), options.begin(), options.end());
        const CommandResult result = runCommand(words);
        // A failed run leaves the function here, before its output is read; the caller itself
        // carries on.
        ASSERT_EQ(result.exitCode, 0) << *plugins[i] << shown << ": " << result.err;
        outputs[i] = readSound(out);
    }
    ASSERT_EQ(outputs[0].samples.size(), outputs[1].samples.size()) << plugin << shown;
    // The sizes were matched first because memcmp reads that many bytes from both. Comparing bytes
    // also tells 0.0 from -0.0, which == would not.
    EXPECT_TRUE(std::memcmp(outputs[0].samples.data(), outputs[1].samples.data(),
                            outputs[0].samples.size() * sizeof(float)) == 0)
        << plugin << shown << " differs from " << reference;
}
