// The programs the driver drives, started through the build's emulator
// where there is one, and what became of them.
#include "tools/driver/x11_desktop.h"
#include "tools/driver/x11_parts.h"

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

// The words that start a program before its own path: for a cross-build the
// emulator that runs it (the build's PROGRAM_LAUNCHER, words split at
// spaces), since this machine cannot run its files directly; none natively.
std::vector<std::string> launcherWords()
{
    std::vector<std::string> words;
    std::istringstream launcher(PROGRAM_LAUNCHER);
    for (std::string word; launcher >> word;)
        words.push_back(word);
    return words;
}

static bool launchWords(Child& child, const std::vector<std::string>& words,
                        const std::string& display, const std::string& logPath,
                        const std::vector<std::string>& variables)
{
    std::vector<std::string> environment = {"DISPLAY=" + display};
    environment.insert(environment.end(), variables.begin(), variables.end());
    child.pid = spawn(words, environmentWith(environment), logPath, -1, SIGKILL);
    child.exitCode.reset();
    child.logPath = logPath;
    return child.pid > 0;
}

bool launch(Child& child, const std::string& program, const std::vector<std::string>& args,
            const std::string& display, const std::string& logPath,
            const std::vector<std::string>& variables)
{
    if (!desktop().beforeLaunch())
        return false;
    std::vector<std::string> words = launcherWords();
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    return launchWords(child, words, display, logPath, variables);
}

bool launchHostProgram(Child& child, const std::vector<std::string>& words,
                       const std::string& display, const std::string& logPath)
{
    return launchWords(child, words, display, logPath, {});
}

static int exitCodeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool isRunning(Child& child)
{
    if (child.pid <= 0 || child.exitCode)
        return false;
    int status;
    if (waitpid(child.pid, &status, WNOHANG) != child.pid)
        return true;
    child.exitCode = exitCodeOf(status);
    return false;
}

std::optional<int> waitForExit(Child& child, Timeout timeout)
{
    waitUntil([&] { return !isRunning(child); }, timeout);
    return child.exitCode;
}

void stopChild(Child& child)
{
    if (!isRunning(child))
        return;
    kill(child.pid, SIGKILL);
    int status;
    waitpid(child.pid, &status, 0);
    child.exitCode = exitCodeOf(status);
}

std::string childOutput(const Child& child)
{
    std::ifstream log(child.logPath);
    std::ostringstream text;
    text << log.rdbuf();
    return text.str();
}
