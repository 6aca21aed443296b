// The same plug-in through two of its plug-in interfaces in kivhost: both outputs of
// kivhost process for the same clip and options, which must agree bit for bit.
#pragma once

#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/support/sound_files.h"

// The options every interface is compared with: the defaults, a program, settings, and a
// host's block size with a program and a setting.
extern const std::vector<std::vector<std::string>> comparedOptions;

// Runs kivhost process on the clip with both plug-ins and the options; adds a failure where
// either run fails or any sample differs.
void expectTheSameOutput(const std::string& plugin, const std::string& reference,
                         const std::string& clip, const std::vector<std::string>& options,
                         const TemporaryFolder& folder);
