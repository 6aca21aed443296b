// Running a program as a user does and capturing what it prints.
#pragma once

#include <string>
#include <vector>

struct CommandResult {
    int exitCode;
    std::string out;
    std::string err;
};

// The first argument is the program: a path, or a name looked up in PATH.
CommandResult runCommand(const std::vector<std::string>& arguments);

// A new empty folder for a test's files, removed with the object.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    std::string path(const std::string& name) const { return folder + "/" + name; }

  private:
    std::string folder;
};
