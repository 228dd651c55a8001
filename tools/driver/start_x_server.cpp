// Starts an X server for a script, as the end-to-end tests start theirs
// (x11_server.h), so that a run by hand and a test see the same server.
// Prints the server's display name once it accepts clients, then keeps it
// until it is sent SIGTERM, SIGINT or SIGHUP, when it ends the server and
// exits with 0. Should the server end first it exits with 1; should this
// tool be killed outright, the server ends with it.
//
// Usage: start-x-server <width>x<height> <log>
//   the screen is 24-bit; what Xvfb prints goes to <log>
#include "tools/driver/x11_server.h"

#include <signal.h>
#include <sys/wait.h>

#include <charconv>
#include <cstdio>
#include <cstring>

// One of a screen's sides, in pixels: a number from 1 to what an X
// coordinate holds.
static bool readSide(const char* first, const char* last, int& side)
{
    const auto [end, error] = std::from_chars(first, last, side);
    return error == std::errc() && end == last && side >= 1 && side <= 32767;
}

// "<width>x<height>", nothing before, between or after.
static bool readScreen(const char* text, int& width, int& height)
{
    const char* end = text + std::strlen(text);
    const char* x = std::strchr(text, 'x');
    return x && readSide(text, x, width) && readSide(x + 1, end, height);
}

int main(int argc, char** argv)
{
    int width = 0, height = 0;
    if (argc != 3 || !readScreen(argv[1], width, height)) {
        std::fprintf(stderr, "usage: %s <width>x<height> <log>\n", argv[0]);
        return 2;
    }
    XServer server;
    if (!startXServer(server, width, height, 24, argv[2])) {
        std::fprintf(stderr, "%s: Xvfb did not start; it printed what it could to %s\n", argv[0],
                     argv[2]);
        return 1;
    }

    // Blocked only now, since the server would inherit the mask and no
    // longer end on SIGTERM. One sent before this ends the tool, and the
    // server with it. SIGCHLD tells that the server ended by itself, and
    // waitpid that it did so before the signal was blocked.
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGCHLD})
        sigaddset(&signals, signal);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    std::printf("%s\n", server.display.c_str());
    std::fflush(stdout);

    int received = SIGCHLD;
    int status;
    if (waitpid(server.pid, &status, WNOHANG) == 0)
        sigwait(&signals, &received);
    if (received == SIGCHLD) {
        std::fprintf(stderr, "%s: the X server on %s ended by itself; see %s\n", argv[0],
                     server.display.c_str(), argv[2]);
        return 1;
    }
    stopXServer(server);
    return 0;
}
