// The driver's processes: Xvfb and the programs it drives, through fork and
// exec, and what became of them.
#include "tools/x11/x11_desktop.h"
#include "tools/x11/x11_parts.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

bool waitUntil(const std::function<bool()>& condition, Timeout timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

static std::vector<char*> argumentVector(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

std::vector<std::string> environmentWith(const std::vector<std::string>& variables)
{
    std::vector<std::string> environment = variables;
    for (char** inherited = environ; *inherited; ++inherited) {
        const bool replaced =
            std::any_of(variables.begin(), variables.end(), [&](const std::string& variable) {
                return std::strncmp(*inherited, variable.c_str(), variable.find('=') + 1) == 0;
            });
        if (!replaced)
            environment.push_back(*inherited);
    }
    return environment;
}

// Runs words[0], looked up in PATH, with stdin from /dev/null, stdout and
// stderr to output, and closeFd closed. The child is sent deathSignal should
// this process end first, so that a test killed for hanging leaves no server
// or spinning program behind. Between fork and exec the child makes only
// async-signal-safe calls; an exec that fails ends it with 127, as a
// shell's would.
pid_t spawn(std::vector<std::string> words, std::vector<std::string> variables,
            const std::string& output, int closeFd, int deathSignal)
{
    std::vector<char*> argv = argumentVector(words);
    std::vector<char*> envp = argumentVector(variables);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (prctl(PR_SET_PDEATHSIG, deathSignal) != 0 || getppid() != parent)
        _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
        dup2(out, STDERR_FILENO) < 0)
        _exit(127);
    for (int fd : {in, out, closeFd})
        if (fd > STDERR_FILENO)
            close(fd);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
}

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

bool startXServer(XServer& server, int width, int height, int depth)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    std::vector<std::string> words = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                      "-screen",   "0",          screen,
                                      "-nolisten", "tcp",        "-noreset"};
    // Xvfb ends on SIGTERM cleanly, taking its socket and lock file along.
    server.pid = spawn(words, environmentWith({}), "/dev/null", fds[0], SIGTERM);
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

void endProcess(pid_t pid)
{
    kill(pid, SIGTERM);
    int status;
    const bool ended =
        waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(5));
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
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
