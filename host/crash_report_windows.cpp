/*
 * Turns an unhandled Windows exception into a failed check: a process-wide filter looks up the
 * exception's code in a table, prints the result on stdout and ends the process with code 1. The
 * filter acts only on crashes after reportCrashesAsFailure has run.
 */
#include <windows.h>

#include <cstdio>

#include "host/crash_report.h"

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
};

LONG WINAPI reportCrash(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    // Stays for codes outside the table; the printed number still identifies them.
    const char* name = "unknown exception";
    for (const auto& entry : exceptionNames)
        if (entry.code == code) name = entry.name;
    std::printf("FAILED\n  the plug-in crashed (exception 0x%08lx: %s)\n",
                static_cast<unsigned long>(code), name);
    // ExitProcess does not return through main, so the buffered report is pushed out first.
    std::fflush(stdout);
    ExitProcess(1);
}

}  // namespace

void reportCrashesAsFailure() {
    // No error dialog: the report is the check's line.
    SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS);
    // The filter belongs to the whole process, so crashes on the plug-in's other threads reach it
    // too.
    SetUnhandledExceptionFilter(reportCrash);
}
