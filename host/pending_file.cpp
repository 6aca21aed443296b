/*
 * Keeps an unfinished output in a uniquely named file beside its final path and makes sure that a
 * run which stops early removes it. Creating the file copies its path and a ready-made message
 * into static buffers and raises a flag; signal, exception and exit handlers act on these alone,
 * since they cannot reach the object. Committing renames the file and lowers the flag, while
 * discarding deletes it. The caller writes through the returned descriptor and closes it before
 * committing. A second flag, set around plug-in calls, decides whom the message blames.
 */
#include "host/pending_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// The pending file of the run, as the signal handlers and the exit handler see it. Its
// path and the line that reports a run stopped before its end are laid out when the file
// is made, so that the handlers only remove a file and write bytes.
char pendingPath[4096];
char stoppedLine[4096 + 64];
// Kept apart because the line is copied without its terminating zero.
size_t stoppedLength = 0;
// Raised after both buffers are filled, so a handler that sees it set can use them. The type is
// one that a signal handler may read and write.
volatile std::sig_atomic_t pending = 0;
volatile std::sig_atomic_t insidePlugin = 0;
// Several files may be created in one run, but the handlers and the exit function are to be
// registered once.
bool handlersInstalled = false;

// Writes to the descriptor or handle directly: stdio may hold a lock or be half-way through a
// change when a signal arrives, so the handlers must not go through it.
void writeError(const char* text, size_t length) {
#ifdef _WIN32
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(length), &written, nullptr);
#else
    const ssize_t ignored = write(STDERR_FILENO, text, length);
    (void)ignored;
#endif
}

void writeError(const char* text) {
    writeError(text, std::strlen(text));
}

// Removes the pending file and reports why the run stopped: the line's start, then reason.
void removePending(const char* reason, const char* detail = "") {
    if (!pending) return;
    // Lowered before the work, so that a later way out, such as the exit handler after a signal,
    // neither deletes nor reports a second time.
    pending = 0;
#ifdef _WIN32
    DeleteFileA(pendingPath);  // opened with FILE_SHARE_DELETE: gone when it is closed
#else
    unlink(pendingPath);
#endif
    writeError(stoppedLine, stoppedLength);
    writeError(reason);
    writeError(detail);
    writeError("\n");
}

// A plug-in that calls exit() in the middle of the run ends it as a failure.
void atExit() {
    if (!pending) return;
    removePending(insidePlugin ? "the plug-in ended the process" : "the process ended");
    // Replaces the status given to exit(), so even a plug-in's exit(0) ends as 1. Calling exit()
    // again from an exit handler is undefined, hence _exit, which also skips the remaining
    // handlers.
    _exit(1);
}

// Ten characters of letters and digits, different in every call and every process.
std::string uniqueSuffix() {
    // Seeded once, at the first call; later calls go on in the same sequence, which is why a retry
    // gets another name.
    static std::mt19937_64 generator([] {
        std::random_device device;
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        return (static_cast<uint64_t>(device()) << 32) ^ static_cast<uint64_t>(now);
    }());
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    // The array's size counts the terminating zero, so one is taken off: the remainder is 0 to 61,
    // for 62 characters.
    for (int i = 0; i < 10; ++i) suffix += letters[generator() % (sizeof letters - 1)];
    return suffix;
}

#ifdef _WIN32

int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        default:
            return EIO;
    }
}

BOOL WINAPI consoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            removePending("interrupted (Ctrl-C)");
            ExitProcess(STATUS_CONTROL_C_EXIT);
        case CTRL_BREAK_EVENT:
            removePending("interrupted (Ctrl-Break)");
            ExitProcess(STATUS_CONTROL_C_EXIT);
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            removePending("the console closed");
            ExitProcess(STATUS_CONTROL_C_EXIT);
        default:
            return FALSE;
    }
}

LONG WINAPI unhandledException(EXCEPTION_POINTERS* exception) {
    char detail[32];
    std::snprintf(detail, sizeof detail, " (exception 0x%08lx)",
                  static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode));
    removePending(insidePlugin ? "the plug-in crashed" : "kivhost crashed", detail);
    ExitProcess(1);
}

void installHandlers() {
    if (handlersInstalled) return;
    handlersInstalled = true;
    SetConsoleCtrlHandler(consoleEvent, TRUE);
    // Keeps Windows from showing an error box, which would hold an unattended run until someone
    // closed it.
    SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS);
    SetUnhandledExceptionFilter(unhandledException);
    std::atexit(atExit);
}

#else

struct StopSignal {
    int number;
    const char* reason;
    bool crash;
};

const StopSignal stopSignals[] = {
    {SIGINT, "interrupted (SIGINT)", false},
    {SIGTERM, "terminated (SIGTERM)", false},
    {SIGHUP, "the terminal hung up (SIGHUP)", false},
    {SIGQUIT, "quit (SIGQUIT)", false},
    {SIGPIPE, "the pipe it wrote to was closed (SIGPIPE)", false},
    {SIGSEGV, " (SIGSEGV, segmentation fault)", true},
    {SIGBUS, " (SIGBUS, bus error)", true},
    {SIGFPE, " (SIGFPE, arithmetic exception)", true},
    {SIGILL, " (SIGILL, illegal instruction)", true},
    {SIGABRT, " (SIGABRT, aborted)", true},
};

// Removes the pending file, then ends the process as the signal would have: the parent
// sees the signal that ended it.
void stop(int number) {
    for (const StopSignal& entry : stopSignals) {
        if (entry.number != number) continue;
        // For a crash the table's text is only the detail after the cause: SIGSEGV in a plug-in
        // reads "the plug-in crashed (SIGSEGV, segmentation fault)". For other signals it is the
        // whole reason.
        if (entry.crash)
            removePending(insidePlugin ? "the plug-in crashed" : "kivhost crashed", entry.reason);
        else
            removePending(entry.reason);
    }
    signal(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    // A signal is blocked while its own handler runs. Without unblocking it, the raise below would
    // stay pending until the handler returned.
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
}

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const StopSignal& entry : stopSignals) sigaddset(&set, entry.number);
    return set;
}

void installHandlers() {
    if (handlersInstalled) return;
    handlersInstalled = true;
    // A crash by stack overflow is handled on a stack of its own.
    static char alternateStack[1 << 16];
    // After an overflow there is no room left for a handler's frame on the normal stack. The
    // replacement is static because it must outlive this function, and SA_ONSTACK below makes the
    // handler use it.
    stack_t stack = {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action = {};
    action.sa_handler = stop;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const StopSignal& entry : stopSignals) sigaction(entry.number, &action, nullptr);
    // A file beyond the size limit fails to be written (EFBIG) instead of ending the run.
    signal(SIGXFSZ, SIG_IGN);
    std::atexit(atExit);
}

#endif

}  // namespace

int PendingFile::create(const std::string& path, std::string& error) {
    // An object reused for another output first drops the file it still holds, since the static
    // buffers have room for one.
    discard();
    finalPath = path;
#ifdef _WIN32
    const auto slash = path.find_last_of("/\\:");
#else
    const auto slash = path.rfind('/');
#endif
    // The slash stays in the folder: "out/mix.wav" gives "out/", and "mix.wav" gives an empty
    // text, the current folder. Staying in the output's folder keeps the final rename within one
    // file system.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    installHandlers();
    const std::string line = "kivhost: " + path + ": not written: ";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = folder + ".kivhost-" + uniqueSuffix();
        // Checked before the file is made, because the copies below have no bounds of their own. A
        // path may have 4095 characters at most, which leaves room for the zero.
        if (candidate.size() >= sizeof pendingPath || line.size() >= sizeof stoppedLine) {
            error = path + ": cannot write: " + writeErrorText(ENAMETOOLONG);
            return -1;
        }
        // No signal between making the file and noting it for removal.
#ifdef _WIN32
        const HANDLE handle = CreateFileA(candidate.c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD failure = GetLastError();
            if (failure == ERROR_FILE_EXISTS || failure == ERROR_ALREADY_EXISTS) continue;
            error = path + ": cannot write: " + writeErrorText(errnoOf(failure));
            return -1;
        }
        // On success the descriptor owns the handle, and closing it closes both. On failure the
        // handle is still ours, so it is closed and the new file deleted.
        const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
        if (descriptor < 0) {
            CloseHandle(handle);
            DeleteFileA(candidate.c_str());
            error = path + ": cannot write: " + writeErrorText(EMFILE);
            return -1;
        }
#else
        const sigset_t blocked = stopSignalSet();
        sigset_t previous;
        sigprocmask(SIG_BLOCK, &blocked, &previous);
        // O_EXCL makes the call fail when the name is taken, so an existing file is never opened
        // or emptied; the loop then tries another name.
        const int descriptor = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Saved at once, since restoring the signal mask may change errno.
        const int failure = errno;
        if (descriptor < 0) {
            sigprocmask(SIG_SETMASK, &previous, nullptr);
            if (failure == EEXIST) continue;
            error = path + ": cannot write: " + writeErrorText(failure);
            return -1;
        }
#endif
        std::memcpy(pendingPath, candidate.c_str(), candidate.size() + 1);
        std::memcpy(stoppedLine, line.data(), line.size());
        stoppedLength = line.size();
        pending = 1;
#ifndef _WIN32
        sigprocmask(SIG_SETMASK, &previous, nullptr);
#endif
        temporaryPath = candidate;
        exists = true;
        return descriptor;
    }
    error = path + ": cannot write: no free name for a temporary file in its folder";
    return -1;
}

PendingFile::~PendingFile() {
    discard();
}

void PendingFile::discard() {
    if (!exists) return;
    // From here on the handlers leave this path alone. A second call, or the destructor after a
    // commit, returns above because exists is false.
    pending = 0;
    std::remove(temporaryPath.c_str());
    exists = false;
}

bool PendingFile::commit() {
#ifdef _WIN32
    const bool renamed =
        MoveFileExA(temporaryPath.c_str(), finalPath.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    const int failure = renamed ? 0 : errnoOf(GetLastError());
#else
    const bool renamed = std::rename(temporaryPath.c_str(), finalPath.c_str()) == 0;
    // Kept because removing the file in discard() can overwrite errno, which the caller reads to
    // explain the failure.
    const int failure = errno;
#endif
    if (!renamed) {
        discard();
        errno = failure;
        return false;
    }
    // The temporary name is gone after the rename, so there is nothing to delete; lowering both
    // flags keeps handlers and destructor from trying.
    pending = 0;
    exists = false;
    return true;
}

void setInsidePlugin(bool inside) {
    // A plain flag without nesting: one call with false ends the stretch, however many calls with
    // true came before.
    insidePlugin = inside ? 1 : 0;
}

std::string writeErrorText(int error) {
    switch (error) {
        case 0:
            return "unknown error";
        case ENOSPC:
            return "no space left on the device";
#ifdef EDQUOT
        case EDQUOT:
            return "the disk quota is used up";
#endif
        case EFBIG:
            return "the file would be larger than the file system or the file size limit allows";
        case EROFS:
            return "the file system is read-only";
        default:
            return std::strerror(error);
    }
}
