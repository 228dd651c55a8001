// Starting and ending processes of this machine, through fork and exec: the
// X server and the programs the driver drives.
#include "tools/driver/x11_spawn.h"

#include "tools/driver/wait.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

extern char** environ;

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
