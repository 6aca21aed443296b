// The screen and the Wine prefix of a test program that runs Windows programs: an Xvfb of
// its own first (Wine's windows go to the display it starts with), then the prefix, booted
// once for the whole run, and its wineserver ended at the end.
#pragma once

#include <string>
#include <vector>

#include "tests/support/xvfb_display.h"

class WineDesktop : public XvfbDisplay {
  public:
    // needed: files the run cannot do without (the Windows build's), checked first.
    WineDesktop(std::string wine, std::string wineserver, std::string prefix,
                std::vector<std::string> needed);
    void SetUp() override;
    void TearDown() override;

  private:
    const std::string wine, wineserver, prefix;
    const std::vector<std::string> needed;
};
