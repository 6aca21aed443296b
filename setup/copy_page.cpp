// The copying page writes one file per timer tick, so that each path stays readable for a
// moment: 100 ms before the first file, 500 ms after each. A file that cannot be written
// ends the setup with a message naming it and the cause.
#include <cstdio>

#include "setup/installed_files.h"
#include "setup/setup_pages.h"
#include "setup/setup_resources.h"
#include "setup/setup_state.h"

namespace {

constexpr UINT kFirstDelay = 100, kNextDelay = 500;  // ms

// The system's text for an error code, without its line end.
void describeError(DWORD code, char* text, DWORD size) {
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, size, nullptr);
    if (length == 0) {
        std::snprintf(text, size, "Error %lu.", static_cast<unsigned long>(code));
        return;
    }
    for (DWORD end = length; end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n'); --end)
        text[end - 1] = '\0';
}

// Writes the embedded file to path in one write, replacing any file of that name. On
// failure sets cause; an incomplete file is removed rather than left for a host to load.
bool writeEmbeddedFile(const InstalledFile& file, const char* path, char* cause, DWORD size) {
    HRSRC found = FindResourceA(setupInstance, file.resource, "FILE");
    HGLOBAL loaded = found ? LoadResource(setupInstance, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) {
        std::snprintf(cause, size, "The setup program does not contain this file.");
        return false;
    }
    const DWORD length = SizeofResource(setupInstance, found);
    HANDLE out = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        describeError(GetLastError(), cause, size);
        return false;
    }
    DWORD written = 0;
    bool complete = WriteFile(out, bytes, length, &written, nullptr) && written == length;
    DWORD error = complete ? 0 : GetLastError();
    if (!CloseHandle(out) && complete) complete = false, error = GetLastError();
    FreeResource(loaded);
    if (!complete) {
        if (error == ERROR_SUCCESS) error = ERROR_HANDLE_DISK_FULL;  // a short write
        describeError(error, cause, size);
        DeleteFileA(path);
    }
    return complete;
}

// The message is owned by the page, which it blocks, above the picture window; the page's
// result IDABORT tells the page sequence that the setup ends on a failure.
void endWithFailure(HWND page, const char* path, const char* cause) {
    char text[kPathSize + 512];
    std::snprintf(text, sizeof text, "Could not write %s\r\n\r\n%s\r\n\r\nThe setup ends here.",
                  path, cause);
    MessageBoxA(page, text, "Error", MB_OK | MB_ICONERROR);
    pageAccepted = 0;
    EndDialog(page, IDABORT);
}

// Timer n (1 to 4) writes file n; timer 5 closes the page.
void onTimer(HWND page, UINT_PTR timer) {
    KillTimer(page, timer);
    if (timer > kInstalledFileCount) {
        pageAccepted = 1;
        EndDialog(page, IDOK);
        return;
    }
    const InstalledFile& file = installedFiles[timer - 1];
    char path[kPathSize];
    char cause[512];
    if (!destinationPath(installFolder, file.fileName, path)) {
        endWithFailure(page, file.fileName, "The folder's path is too long.");
        return;
    }
    SetDlgItemTextA(page, IDC_COPY_PATH, path);
    if (!writeEmbeddedFile(file, path, cause, sizeof cause)) {
        endWithFailure(page, path, cause);
        return;
    }
    SetTimer(page, timer + 1, kNextDelay, nullptr);
}

}  // namespace

INT_PTR CALLBACK copyPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetTimer(page, 1, kFirstDelay, nullptr);
            return TRUE;
        case WM_TIMER:
            if (wParam >= 1 && wParam <= kInstalledFileCount + 1) onTimer(page, wParam);
            return TRUE;
        case WM_COMMAND:
            // Enter and Escape (and a close) would stop the copy half-way: ignored.
            return TRUE;
    }
    return FALSE;
}
