#include "host/xvfb_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

bool displayAnswers(const char* name) {
    Display* display = XOpenDisplay(name);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace

std::unique_ptr<XvfbServer> XvfbServer::start(std::string& error) {
    // Xvfb writes the display number it took to the pipe once it takes connections;
    // -noreset keeps it from resetting (and refusing connections) whenever the last
    // client leaves.
    int ready[2];
    if (pipe(ready) != 0) {
        error = "cannot start Xvfb: no pipe";
        return nullptr;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(ready[0]);
        close(ready[1]);
        error = "cannot start Xvfb: no process";
        return nullptr;
    }
    if (pid == 0) {
        // A kivhost or test that dies takes its server with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(ready[0]);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        error = "cannot start Xvfb (is it installed?)";
        return nullptr;
    }
    return std::unique_ptr<XvfbServer>(new XvfbServer(pid, ":" + number));
}

XvfbServer::~XvfbServer() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

bool ensureDisplay(std::unique_ptr<XvfbServer>& server, std::string& error) {
    const char* current = std::getenv("DISPLAY");
    if (current && *current && displayAnswers(current)) return true;
    server = XvfbServer::start(error);
    if (!server) return false;
    // The plug-ins open the display that DISPLAY names.
    setenv("DISPLAY", server->display().c_str(), 1);
    return true;
}
