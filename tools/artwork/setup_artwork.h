// The setup program's pictures: its 640 x 480 background in 256 colours and its icon,
// written as the Windows files its resource script takes.
#pragma once

#include <string>

#include "tools/artwork/lettering.h"

// Writes <folder>/background3.bmp and <folder>/105.ico; false with error set on failure.
bool writeSetupArtwork(Lettering& lettering, const std::string& folder, std::string& error);
