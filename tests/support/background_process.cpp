/*
 * Runs a program beside a test, its input empty and its output and errors sent to files. The
 * constructor starts it, waitForEnd polls for its end, stop asks it to end and then polls, and the
 * destructor kills what still runs. They share pid, which is positive while a child is still to be
 * reaped and -1 after a failed start or once the child has been waited for.
 */
#include "tests/support/background_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/file_bytes.h"

extern char** environ;

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& words, const std::string& out,
                                     const std::string& errPath,
                                     const std::vector<std::string>& environment)
    : outPath(out) {
    // posix_spawn takes writable char pointers. They point into these copies, which must stay
    // unchanged until the call returns.
    std::vector<std::string> copies(words);
    std::vector<char*> argv;
    for (std::string& word : copies) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    std::vector<std::string> settings;
    for (char** entry = environ; *entry; ++entry) settings.push_back(*entry);
    settings.insert(settings.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& setting : settings) envp.push_back(&setting[0]);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // A name without a slash is searched for in PATH; anything else is taken as a path.
    const bool bare = words[0].find('/') == std::string::npos;
    if ((bare ? posix_spawnp : posix_spawn)(&pid, argv[0], &actions, nullptr, argv.data(),
                                            envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

BackgroundProcess::~BackgroundProcess() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

int BackgroundProcess::waitForEnd(int seconds) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
         pid > 0 && std::chrono::steady_clock::now() < end;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // Once reaped, the number may go to another process, so it is forgotten before the
            // destructor could signal it.
            pid = -1;
            // Death by a signal gives 128 plus its number, as in a shell: SIGKILL gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

int BackgroundProcess::stop() {
    if (pid <= 0) return -1;
    kill(pid, SIGTERM);
    // A program that outlasts the ten seconds gives -1 and keeps its pid, leaving it to the
    // destructor's SIGKILL.
    return waitForEnd(10);
}

std::string BackgroundProcess::printed() const {
    return readBytes(outPath);
}
