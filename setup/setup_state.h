// The setup program's state, one of each for the life of the process.
#pragma once

#include <windows.h>

// Target folder, shown and edited on the folder page.
extern char installFolder[256];
// 1 when the last page was left with Next or OK, 0 when with Exit (or when copying failed,
// which the copying page's result IDABORT tells apart).
extern int pageAccepted;
// The licence agreement from the resources, zero-terminated.
extern const char* licenceText;

extern HINSTANCE setupInstance;
extern HWND setupWindow;
extern HBITMAP backgroundBitmap;
