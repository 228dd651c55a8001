// An X server of one's own: Xvfb started on a display number it picks
// itself, and waited for until it accepts clients.
#include "tools/driver/x11_server.h"

#include "tools/driver/wait.h"
#include "tools/driver/x11_spawn.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads what Xvfb writes to -displayfd: the display number and a newline,
// once it is ready. End of file first means it gave up.
static std::string readDisplayNumber(int fd, Timeout timeout)
{
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready = {fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char c;
        if (read(fd, &c, 1) != 1)
            return {};
        if (c == '\n')
            return number;
        number += c;
    }
}

bool startXServer(XServer& server, int width, int height, int depth, const std::string& logPath,
                  const std::vector<std::string>& options)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    std::vector<std::string> words = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                      "-screen",   "0",          screen,
                                      "-nolisten", "tcp",        "-noreset"};
    words.insert(words.end(), options.begin(), options.end());
    // Xvfb ends on SIGTERM cleanly, taking its socket and lock file along.
    server.pid = spawn(words, environmentWith({}), logPath, fds[0], SIGTERM);
    close(fds[1]);
    if (server.pid < 0) {
        close(fds[0]);
        return false;
    }
    const std::string number = readDisplayNumber(fds[0], std::chrono::seconds(30));
    close(fds[0]);
    if (number.empty()) {
        stopXServer(server);
        return false;
    }
    server.display = ":" + number;
    return true;
}

void stopXServer(XServer& server)
{
    if (server.pid > 0)
        endProcess(server.pid);
    server.pid = -1;
    server.display.clear();
}

std::string unusedDisplay()
{
    // Servers hold a lock file and a socket under /tmp for their number;
    // numbers this high are far above those Xvfb picks for itself.
    for (int number = 4000;; ++number) {
        struct stat info;
        const std::string n = std::to_string(number);
        if (stat(("/tmp/.X11-unix/X" + n).c_str(), &info) != 0 &&
            stat(("/tmp/.X" + n + "-lock").c_str(), &info) != 0)
            return ":" + n;
    }
}
