// The X display of a test program: an Xvfb of its own for the whole run, which DISPLAY names
// while the tests run.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "host/xvfb_server.h"

class XvfbDisplay : public testing::Environment {
  public:
    void SetUp() override;
    void TearDown() override { server.reset(); }

  private:
    std::unique_ptr<XvfbServer> server;
};
