/*
 * Runs jackd as a background process whose two output files carry the server's name, and lets
 * jack_wait tell when it answers.
 */
#include "tests/support/jack_server.h"

#include "tests/support/file_bytes.h"

// Members are initialised in the class's order, so name and both paths exist before server's
// arguments use them.
JackServer::JackServer(const std::string& serverName, const TemporaryFolder& folder, int rate,
                       int period)
    : name(serverName),
      outPath(folder.path(serverName + ".out")),
      errPath(folder.path(serverName + ".err")),
      server({"jackd", "-n", name, "-d", "dummy", "-r", std::to_string(rate), "-p",
              std::to_string(period)},
             outPath, errPath, {"JACK_NO_AUDIO_RESERVATION=1"}) {}

bool JackServer::ready() {
    return server.started() &&
           runCommand({"env", "JACK_DEFAULT_SERVER=" + name, "jack_wait", "-w", "-t", "30"})
                   .exitCode == 0 &&
           server.waitForEnd(1) == -1;
}

std::string JackServer::printed() const {
    return readBytes(outPath) + readBytes(errPath);
}
