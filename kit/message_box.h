// A message to the user with an OK button, in the window system's own box; the call
// returns when the user has closed it.
#pragma once

void showMessageBox(const char* text, const char* caption);
