// The module handle of the library the kit is built into (an HINSTANCE on Windows): the
// library's entry code hands it over when the loader calls it. The Windows backend names
// its window class after it and loads the bitmap resources through it.
#pragma once

void setLibraryModule(void* handle);
// Null until the library's entry code has handed its handle over.
void* libraryModule();
