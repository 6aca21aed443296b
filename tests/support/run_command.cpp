/*
 * Spawns a program, waits for its end and returns its exit code with both outputs, caught in
 * files. The files live in a TemporaryFolder local to the call, so they are read before it
 * returns. The folder is made by the constructor and removed with its content by the destructor.
 */
#include "tests/support/run_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/file_bytes.h"

extern char** environ;

CommandResult runCommand(const std::vector<std::string>& arguments) {
    TemporaryFolder capture;
    const std::string outPath = capture.path("out"), errPath = capture.path("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A program that reads its input meets the end of file at once instead of waiting on the
    // terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // With files rather than pipes, a program that prints a lot cannot block on a full pipe while
    // waitpid waits for it.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    // The exit code stays -1 when the program cannot be spawned.
    CommandResult result{-1, "", ""};
    // A bare name is looked up in PATH, as a shell would.
    const bool bare = arguments[0].find('/') == std::string::npos;
    if ((bare ? posix_spawnp : posix_spawn)(&pid, argv[0], &actions, nullptr, argv.data(),
                                            environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A program ended by signal 9 gives 137, as in a shell.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = readBytes(outPath);
    result.err = readBytes(errPath);
    return result;
}

TemporaryFolder::TemporaryFolder() {
    // mkdtemp writes the name it chose over the X's, so this must be a writable array.
    char name[] = "/tmp/kivtest.XXXXXX";
    folder = mkdtemp(name);
}

TemporaryFolder::~TemporaryFolder() {
    // Given an error code, remove_all reports trouble there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
