// A JACK server of a test's own, on the dummy backend: no sound card is touched. Its name
// is fixed per test: JACK keeps a machine-wide table of eight servers, and the entry of a
// server that was killed is taken again only by a server of the same name.
#pragma once

#include <string>

#include "tests/support/background_process.h"
#include "tests/support/run_command.h"

class JackServer {
  public:
    JackServer(const std::string& name, const TemporaryFolder& folder, int rate, int period);
    // Ended as a server wants to be, so that it takes its entry out of JACK's table.
    ~JackServer() { server.stop(); }
    // Waits until clients can connect, and makes sure that they connect to this server: one
    // of the same name left running by a killed test would answer, and this one would end.
    bool ready();
    // What the server printed, for a failure's message.
    std::string printed() const;

    const std::string name;

  private:
    const std::string outPath, errPath;
    BackgroundProcess server;
};
