// The file an output is written into until it is complete: a new file of its own in the
// output's folder, under a name no other file has (".kivhost-XXXXXX", whatever the length
// of the output's name), renamed over the output at the end. Until then it is removed on
// every way out that can be caught: a failure, the end of the object, an interrupting or
// terminating signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE), a crash (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT), exit() called by a plug-in, and on Windows Ctrl-C, the console
// closing and an unhandled exception. A file the run did not create is never touched.
// One output is pending at a time.
#pragma once

#include <string>

class PendingFile {
  public:
    PendingFile() = default;
    ~PendingFile();  // removes the file unless it was committed
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Creates the file beside finalPath, open for reading and writing, and answers its
    // descriptor; -1 with error set to one line when it cannot be made.
    int create(const std::string& finalPath, std::string& error);
    const std::string& path() const { return temporaryPath; }
    // Gives the (closed) file the final name, replacing a file of that name. False with
    // errno set when it cannot be renamed; the file is removed then.
    bool commit();
    // Removes the file now.
    void discard();

  private:
    std::string finalPath, temporaryPath;
    bool exists = false;
};

// Marks the stretches in which the plug-in's code runs, so that a crash or an exit() in
// them is reported as the plug-in's.
void setInsidePlugin(bool inside);

// A line for a failed write, from the errno the failing call left: what happened to the
// device ("no space left on the device"), or the system's text.
std::string writeErrorText(int error);
