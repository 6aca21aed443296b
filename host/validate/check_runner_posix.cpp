// Checks in forked processes: the fork is the new process (kivhost itself never loads the
// plug-in), watched from here for its time and its resident memory.
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>

#include "host/validate/check_runner.h"

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);

// Pages of the process's address space and of its resident memory.
bool memoryOf(pid_t pid, long long& size, long long& resident) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(pid));
    FILE* file = std::fopen(path, "r");
    if (!file) return false;
    const bool read = std::fscanf(file, "%lld %lld", &size, &resident) == 2;
    std::fclose(file);
    const long long page = sysconf(_SC_PAGESIZE);
    size *= page;
    resident *= page;
    return read;
}

// In the new process, before the check: it ends with kivhost, it writes no core file, the
// plug-in's chatter on stdout goes to stderr (stdout is kivhost's report), and its address
// space is capped well above the memory limit, so that memory taken faster than kivhost
// looks cannot exhaust the machine.
void prepareCheckProcess(pid_t parent, const Limits& limits) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) std::_Exit(1);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    long long size = 0, resident = 0;
    if (memoryOf(getpid(), size, resident)) {
        const long long ceiling = size + 4 * limits.mebibytes * 1024 * 1024;
        rlimit space;
        if (getrlimit(RLIMIT_AS, &space) == 0 &&
            (space.rlim_cur == RLIM_INFINITY || static_cast<long long>(space.rlim_cur) > ceiling)) {
            space.rlim_cur = static_cast<rlim_t>(ceiling);
            setrlimit(RLIMIT_AS, &space);
        }
    }
}

ProcessEnd endOf(int status) {
    ProcessEnd end;
    if (WIFEXITED(status)) {
        end.kind = ProcessEnd::kExited;
        end.code = WEXITSTATUS(status);
        return end;
    }
    const int signal = WTERMSIG(status);
    end.kind = signal == SIGKILL || signal == SIGTERM ? ProcessEnd::kKilled : ProcessEnd::kCrashed;
    end.code = signal;
    end.cause = "signal " + std::to_string(signal) + ": " + strsignal(signal);
    return end;
}

}  // namespace

CheckResult runCheck(const Check& check, const ValidateContext& context, const Limits& limits) {
    const auto started = std::chrono::steady_clock::now();
    void* shared = mmap(nullptr, sizeof(CheckRecord), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    CheckRecord blank = {};
    if (shared == MAP_FAILED) {
        ProcessEnd end{ProcessEnd::kNotStarted, 0, "no shared memory"};
        return judge(blank, end, limits);
    }
    CheckRecord* record = new (shared) CheckRecord(blank);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        prepareCheckProcess(parent, limits);
        runCheckHere(check, context, record);
    }
    ProcessEnd end{ProcessEnd::kNotStarted, 0, std::strerror(errno)};
    if (child > 0) {
        setpgid(child, child);
        const long long limit = limits.mebibytes * 1024 * 1024;
        for (;;) {
            int status = 0;
            const pid_t done = waitpid(child, &status, WNOHANG);
            if (done == child) {
                end = endOf(status);
                break;
            }
            if (done < 0 && errno != EINTR) {
                end = ProcessEnd{ProcessEnd::kKilled, 0, "lost: " + std::string(strerror(errno))};
                break;
            }
            long long size = 0, resident = 0;
            const bool outOfMemory = memoryOf(child, size, resident) && resident > limit;
            const bool outOfTime =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >
                limits.seconds;
            if (outOfMemory || outOfTime) {
                kill(-child, SIGKILL);
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                end = ProcessEnd{outOfMemory ? ProcessEnd::kOutOfMemory : ProcessEnd::kOutOfTime, 0,
                                 "", resident};
                break;
            }
            std::this_thread::sleep_for(kPollInterval);
        }
        // Processes the plug-in started go with the check's.
        kill(-child, SIGKILL);
    }
    CheckResult result = judge(*record, end, limits);
    munmap(shared, sizeof(CheckRecord));
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}
