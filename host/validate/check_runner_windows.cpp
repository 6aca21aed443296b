// Checks in processes of their own on Windows: kivhost.exe starts itself again with the
// check's name and the handle of a shared record (--check-record), in a job that ends it
// with kivhost and caps its memory, and watches it for its time and its working set.
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "host/validate/check_runner.h"
#include "host/validate/validate_options.h"

namespace {

struct ExceptionName {
    DWORD code;
    const char* name;
};

const ExceptionName exceptionNames[] = {
    {EXCEPTION_ACCESS_VIOLATION, "access violation"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "array bounds exceeded"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "misaligned data"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "floating-point division by zero"},
    {EXCEPTION_FLT_INVALID_OPERATION, "invalid floating-point operation"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "illegal instruction"},
    {EXCEPTION_IN_PAGE_ERROR, "page not readable"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "integer division by zero"},
    {EXCEPTION_PRIV_INSTRUCTION, "privileged instruction"},
    {EXCEPTION_STACK_OVERFLOW, "stack overflow"},
    {0xC0000409, "stack buffer overrun or fast fail"},
    {0xC0000374, "heap corruption"},
    {0xC0000017, "no memory"},
};

// Exit codes of kivhost's own making for a process it ended.
constexpr DWORD kEndedForTime = 0x4b560001;
constexpr DWORD kEndedForMemory = 0x4b560002;

// The check's process ends at an exception the plug-in leaves unhandled, with the
// exception's code as its exit code, and shows no error dialog.
LONG WINAPI endAtCrash(EXCEPTION_POINTERS* exception) {
    std::fflush(stdout);
    ExitProcess(exception->ExceptionRecord->ExceptionCode);
}

HANDLE inheritable(DWORD which) {
    HANDLE handle = GetStdHandle(which), copy = nullptr;
    if (!handle || handle == INVALID_HANDLE_VALUE) return nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

ProcessEnd endOf(DWORD code) {
    ProcessEnd end;
    end.code = code;
    if (code == kEndedForTime || code == kEndedForMemory) {
        end.kind = ProcessEnd::kKilled;
        end.cause = "ended by kivhost";
        return end;
    }
    if (code < 0xC0000000u) {
        end.kind = ProcessEnd::kExited;
        return end;
    }
    const char* name = "unknown exception";
    for (const auto& entry : exceptionNames)
        if (entry.code == code) name = entry.name;
    char text[96];
    std::snprintf(text, sizeof text, "exception 0x%08lx: %s", static_cast<unsigned long>(code),
                  name);
    end.kind = ProcessEnd::kCrashed;
    end.cause = text;
    return end;
}

}  // namespace

CheckResult runCheck(const Check& check, const ValidateContext& context, const Limits& limits) {
    const auto started = std::chrono::steady_clock::now();
    CheckRecord blank = {};
    auto notStarted = [&](const char* why) {
        return judge(blank, ProcessEnd{ProcessEnd::kNotStarted, 0, why}, limits);
    };
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, &inherit, PAGE_READWRITE, 0,
                                        sizeof(CheckRecord), nullptr);
    if (!mapping) return notStarted("no shared memory");
    auto* record = static_cast<CheckRecord*>(
        MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CheckRecord)));
    if (!record) {
        CloseHandle(mapping);
        return notStarted("no shared memory");
    }
    *record = blank;

    std::string command = commandWord(kivhostFile());
    for (const std::string& word : checkProcessArguments(check, context, limits))
        command += " " + commandWord(word);
    command +=
        " --check-record " +
        std::to_string(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(mapping)));

    // The plug-in's chatter on stdout goes to stderr: stdout is kivhost's report.
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(STD_INPUT_HANDLE);
    startup.hStdOutput = inheritable(STD_ERROR_HANDLE);
    startup.hStdError = inheritable(STD_ERROR_HANDLE);
    std::fflush(stdout);
    std::fflush(stderr);
    PROCESS_INFORMATION process = {};
    std::string line = command;
    const BOOL made = CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                                     nullptr, nullptr, &startup, &process);
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        if (handle) CloseHandle(handle);
    if (!made) {
        UnmapViewOfFile(record);
        CloseHandle(mapping);
        return notStarted("CreateProcess failed");
    }
    // A job that ends the process with kivhost and refuses it more committed memory than
    // four times the limit, so that memory taken faster than kivhost looks cannot exhaust
    // the machine. Where the process cannot join a job, the watch alone stands.
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION jobLimits = {};
        jobLimits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                                     JOB_OBJECT_LIMIT_PROCESS_MEMORY |
                                                     JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
        const unsigned long long cap = 4ull * limits.mebibytes * 1024 * 1024;
        jobLimits.ProcessMemoryLimit =
            static_cast<SIZE_T>(cap < static_cast<SIZE_T>(-1) ? cap : static_cast<SIZE_T>(-1));
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &jobLimits,
                                sizeof jobLimits);
        AssignProcessToJobObject(job, process.hProcess);
    }
    ResumeThread(process.hThread);

    const unsigned long long limit = static_cast<unsigned long long>(limits.mebibytes) << 20;
    ProcessEnd end;
    for (;;) {
        if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            end = endOf(code);
            break;
        }
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof counters;
        const bool outOfMemory =
            K32GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters) &&
            static_cast<unsigned long long>(counters.WorkingSetSize) > limit;
        const bool outOfTime =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >
            limits.seconds;
        if (outOfMemory || outOfTime) {
            TerminateProcess(process.hProcess, outOfMemory ? kEndedForMemory : kEndedForTime);
            WaitForSingleObject(process.hProcess, INFINITE);
            end.kind = outOfMemory ? ProcessEnd::kOutOfMemory : ProcessEnd::kOutOfTime;
            end.bytes = static_cast<long long>(counters.WorkingSetSize);
            break;
        }
    }
    if (job) CloseHandle(job);  // ends whatever else the plug-in started
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CheckResult result = judge(*record, end, limits);
    UnmapViewOfFile(record);
    CloseHandle(mapping);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

int runCheckProcess(const Check& check, const ValidateContext& context,
                    const std::string& recordHandle) {
    unsigned long long value = 0;
    try {
        size_t used = 0;
        value = std::stoull(recordHandle, &used);
        if (used != recordHandle.size()) return 2;
    } catch (...) {
        return 2;
    }
    HANDLE mapping = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
    auto* record = static_cast<CheckRecord*>(
        MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CheckRecord)));
    if (!record) return 2;
    SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS);
    SetUnhandledExceptionFilter(endAtCrash);
    runCheckHere(check, context, record);
}
