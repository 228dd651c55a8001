// Start-up: the time from spawning a program to its first frame swapped on
// the X server named by DISPLAY (Xvfb under scripts/bench), for texture-mapping
// and for a bare freeglut program opening the same window: clearing it, then
// drawing a lit, textured triangle in it, then that and the program's menu.
// The first-swap library, preloaded into each, reports the moment of that swap.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// A program that has not swapped by then is taken to be stuck.
static const int firstSwapTimeoutMs = 20000;

static double secondsBetween(const timespec& from, const timespec& to)
{
    return static_cast<double>(to.tv_sec - from.tv_sec) +
           static_cast<double>(to.tv_nsec - from.tv_nsec) * 1e-9;
}

// The benchmark's own environment, plus the preload and the pipe it writes to.
static std::vector<std::string> childEnvironment(int pipeFd)
{
    std::vector<std::string> variables;
    std::string preload = std::string("LD_PRELOAD=") + FIRST_SWAP_LIBRARY;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("LD_PRELOAD=", 0) == 0)
            preload += ":" + entry.substr(11);
        else if (entry.rfind("FIRST_SWAP_FD=", 0) != 0)
            variables.push_back(entry);
    }
    variables.push_back(preload);
    variables.push_back("FIRST_SWAP_FD=" + std::to_string(pipeFd));
    return variables;
}

// Seconds from just before the spawn to the first swap, or a negative value
// with error set. options ends with a null pointer.
static double timeToFirstSwap(const char* program, const char* const* options, std::string& error)
{
    int fds[2];
    if (pipe(fds) != 0) {
        error = "pipe failed";
        return -1.0;
    }
    std::vector<std::string> variables = childEnvironment(fds[1]);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(program)};
    for (const char* const* option = options; *option; ++option)
        argv.push_back(const_cast<char*>(*option));
    argv.push_back(nullptr);

    // The read end stays with the benchmark, so that the pipe reads as
    // closed once the child has gone.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);

    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        error = std::string("cannot start ") + program;
        return -1.0;
    }

    timespec swapped;
    pollfd ready = {fds[0], POLLIN, 0};
    const bool answered = poll(&ready, 1, firstSwapTimeoutMs) == 1 &&
                          read(fds[0], &swapped, sizeof swapped) == sizeof swapped;
    close(fds[0]);
    if (!answered)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!answered) {
        error = std::string(program) + " never swapped a frame (is DISPLAY an X server?)";
        return -1.0;
    }
    return secondsBetween(start, swapped);
}

// The programs' arguments, each list ending with a null pointer.
static const char* const noOptions[] = {nullptr};
static const char* const litTexture[] = {"--lit-texture", nullptr};
static const char* const litTextureMenu[] = {"--lit-texture", "--menu", nullptr};

static void startUp(benchmark::State& state, const char* program, const char* const* options)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("DISPLAY is not set; scripts/bench starts Xvfb for this");
        return;
    }
    for (auto _ : state) {
        std::string error;
        const double seconds = timeToFirstSwap(program, options, error);
        if (seconds < 0.0) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// Each iteration's time is the one startUp measured, not the loop's.
static void startUpArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->UseManualTime();
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(startUp, texture_mapping, TEXTURE_MAPPING_PROGRAM, noOptions)
    ->Apply(startUpArguments);
BENCHMARK_CAPTURE(startUp, bare_window, BARE_WINDOW_PROGRAM, noOptions)->Apply(startUpArguments);
BENCHMARK_CAPTURE(startUp, bare_window_lit_texture, BARE_WINDOW_PROGRAM, litTexture)
    ->Apply(startUpArguments);
BENCHMARK_CAPTURE(startUp, bare_window_lit_texture_menu, BARE_WINDOW_PROGRAM, litTextureMenu)
    ->Apply(startUpArguments);

BENCHMARK_MAIN();
