// A program running in the background while a test drives it (kivhost gui, a host, a
// server), its output in files; ended when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class BackgroundProcess {
  public:
    // The first word is the program, a path or a name looked up in PATH; environment holds
    // "NAME=value" settings added to the test's environment. Its standard output goes to
    // outPath, its error output to errPath.
    BackgroundProcess(const std::vector<std::string>& words, const std::string& outPath,
                      const std::string& errPath = "/dev/null",
                      const std::vector<std::string>& environment = {});
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool started() const { return pid > 0; }
    // The exit code once it has ended within the time, or -1 (128 + the signal that ended it).
    int waitForEnd(int seconds);
    // Ends it as Ctrl-C or a terminal's close would (SIGTERM) and answers its exit code, or -1
    // when it did not end within ten seconds.
    int stop();
    // What it has printed so far.
    std::string printed() const;

  private:
    pid_t pid = -1;
    std::string outPath;
};
