// An X server of one's own, for the end-to-end tests and, through
// start-x-server, for the scripts that run the program on one, so that all of
// them run it on the same kind of server. POSIX alone: a build with only the
// program and its tools has it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// An Xvfb server; display is its name, such as ":3".
struct XServer {
    pid_t pid = -1;
    std::string display;
};

// Starts Xvfb with one width x height screen of depth bits on a display
// number it picks itself, and returns once it accepts clients. What Xvfb
// prints goes to logPath; options are further words of its command line,
// such as {"-fp", "built-ins"}. It never resets, however often its last
// client leaves, and it ends should this process end first.
bool startXServer(XServer& server, int width, int height, int depth = 24,
                  const std::string& logPath = "/dev/null",
                  const std::vector<std::string>& options = {});
void stopXServer(XServer& server);

// A display name on which no server listens.
std::string unusedDisplay();
