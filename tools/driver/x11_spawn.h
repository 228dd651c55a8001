// Starting and ending processes of this machine; what the X server and the
// driver build on, and their callers need not see.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Runs words[0], looked up in PATH, with the environment variables (each
// NAME=value) alone; see x11_spawn.cpp.
pid_t spawn(std::vector<std::string> words, std::vector<std::string> variables,
            const std::string& output, int closeFd, int deathSignal);
// This process's environment with variables (each NAME=value) set in it, in
// place of any of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& variables);
// Ends the process with SIGTERM, or SIGKILL if it lingers, and reaps it.
void endProcess(pid_t pid);
