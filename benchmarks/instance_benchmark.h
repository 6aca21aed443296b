// What an instance costs: the time to create (and release) one through the library's entry
// point, and the memory it holds with its editor closed, beyond the loaded library.
#pragma once

void registerInstanceBenchmarks();

// Prints the heap and resident memory per instance of each plug-in.
void printInstanceMemory();
