/*
 * Defines the setup program's shared state with the values it starts from.
 */
#include "setup/setup_state.h"

char installFolder[256] = "C:\\Program Files\\Steinberg\\Cubase VST\\Vstplugins\\";
int pageAccepted = 0;
const char* licenceText = "";
HINSTANCE setupInstance = nullptr;
HWND setupWindow = nullptr;
HBITMAP backgroundBitmap = nullptr;
