// An X server for the editors where there is none: an Xvfb of our own on a display
// number it picks itself, stopped again when done.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

class XvfbServer {
  public:
    // Starts Xvfb and waits until it takes connections. On failure returns null and sets
    // error to one line naming the cause.
    static std::unique_ptr<XvfbServer> start(std::string& error);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", as DISPLAY takes it.
    const std::string& display() const { return name; }

  private:
    XvfbServer(pid_t pid, std::string display) : pid(pid), name(std::move(display)) {}

    pid_t pid;
    std::string name;
};

// Makes DISPLAY name a server that answers: the one it names already, or an Xvfb started
// for the purpose (held in server until the caller is done). False with error when
// neither can be had.
bool ensureDisplay(std::unique_ptr<XvfbServer>& server, std::string& error);
